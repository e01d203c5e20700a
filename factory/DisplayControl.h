#pragma once
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "factory/StaffLevel.h"

class PlayerControl;
class PorterControl;
class TriggerProxy;

/// A line's output table ("productionDisplay/Display"): finished chocolates arriving at the
/// end of the line's belt jump into its slots; the player picks them up one every quarter
/// second. Its capacity (8, then 3 more per level up to 20) is bought on "upgradeSign".
class DisplayControl : public engine::Behaviour {
public:
    static constexpr const char* DISPLAYMONEY = "DISPLAYMONEY";
    static constexpr const char* DISPLAYLV = "DISPLAYLV";
    static constexpr std::array<int, 6> LvMoney{200, 400, 600, 800, 1000, 0};
    static constexpr int BaseCapacity = 8;
    static constexpr int CapacityPerLv = 3;
    static constexpr float FlySeconds = 0.5f;
    static constexpr float TurnSeconds = 0.4f;
    static constexpr float PickTick = 0.25f;

    /// Line number = chocolate kind (the table's third ancestor's name); 0 when it is not one.
    int nowbh = 0;
    /// Chocolates landed on the table.
    int nowNum = 0;
    /// Capacity.
    int maxNum = BaseCapacity;
    std::vector<engine::Handle<engine::Node>> productionSum;
    engine::Handle<engine::Node> numtext;
    engine::Handle<PlayerControl> playerControl;
    /// Porters of this line inside the pick-up volume, in order of arrival.
    std::vector<engine::Handle<PorterControl>> porterControls;
    bool tipOnce = false;
    /// Table models of levels 0..4 ("DisplayModel" children).
    std::vector<engine::Handle<engine::Node>> ModelList;
    engine::Handle<TriggerProxy> triggerProxy;
    /// Level, owed price, panel and upgrade pad.
    StaffLevel staff;

    DisplayControl();
    void Start() override;
    void Update() override;
    /// A body entered the intake volume.
    void OnTriggerEnterProduction(engine::Node& other);
    /// A body entered or left the pick-up volume.
    void OnTriggerEnterSign(engine::Node& other);
    void OnTriggerExitSign(engine::Node& other);
    /// Puts one chocolate of item code `bh` on the table, flying from world `StartPos`;
    /// nothing when the table (with what is already flying onto it) is full.
    void AddChorolate(glm::vec3 StartPos, int bh);
    /// Takes the top chocolate off the table and flies it to the carry slot `trans`; its item
    /// code, or -1 when the table is empty.
    int DecreaseChorolate(engine::Node* trans);
    void MoveChocolate2Player();
    /// One pass over the porters at the table: each with room gets the top chocolate.
    void MoveChocolate2Porter();
    /// One payment run of the upgrade pad.
    void DecreaseGold() { staff.pad.Tick(); }
    bool JudgeMax() const { return nowNum >= maxNum; }
    bool JudgeEmpty() const { return nowNum <= 0; }
    /// Chocolates flying onto the table.
    int InFlight() const { return inFlight_; }
    void ReSetUI();
    int DisplayLv() const { return staff.Lv(); }
    void DisplayLv(int value) { staff.Lv(value); }
    int DisplayMoney() const { return staff.Money(); }
    void DisplayMoney(int value) { staff.Money(value); }

private:
    void Land();
    void ApplyLevel(int level);
    bool started_ = false;
    int inFlight_ = 0;
    /// This table's hold on its pad's contacts.
    std::vector<engine::Connection> proxyLinks_;
};
