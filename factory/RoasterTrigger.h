#pragma once
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "factory/StaffLevel.h"

class TriggerProxy;

/// The roaster of the first hall: items passing its zone turn roasted (item code 1) under
/// smoke and light; its staff level (lump sum, bought on "disintegrator/upgradeSign") speeds
/// up the hall's production by 80 % per level.
class RoasterTrigger : public engine::Behaviour {
public:
    static constexpr const char* ROASTEREMPLOYMONEY = "ROASTEREMPLOYMONEY";
    static constexpr const char* ROASTERMPLOYLV = "ROASTERMPLOYLV";
    static constexpr std::array<int, 6> LvMoney{500, 600, 1000, 5000, 10000, 0};

    engine::Handle<engine::Node> FxSmoke;
    engine::Handle<engine::Node> Fxlight;
    /// Items now inside the roasting zone.
    int num = 0;
    engine::Handle<TriggerProxy> UpGradeSign;
    engine::Handle<TriggerProxy> ChocoTrigger;
    /// Level, owed price, panel and pad.
    StaffLevel staff;

    RoasterTrigger();
    void Start() override;
    void Update() override;
    /// 0.8 x staff level: what the level adds to the hall's production rate.
    float GetSpeedRate() const { return 0.8f * static_cast<float>(staff.Lv()); }
    /// Shows or hides smoke and light together.
    void FxActive(bool active);
    int RoasterEmployMoney() const { return staff.Money(); }
    void RoasterEmployMoney(int value) { staff.Money(value); }
    int RoasterEmployLv() const { return staff.Lv(); }
    void RoasterEmployLv(int value) { staff.Lv(value); }
    /// Shows the level-up effect now (the wait is ignored).
    void AddFxLv(float waitTime);
    void AddFxLvTrue() { staff.AddFxLvTrue(); }
    /// One payment run.
    void DecreaseGold() { staff.pad.Tick(); }

private:
    void OnChocoEnter(engine::Node& other);
    void OnChocoExit(engine::Node& other);
    bool started_ = false;
    /// The roaster's hold on its pad's and item zone's contacts.
    std::vector<engine::Connection> proxyLinks_;
};

/// A second roasting zone without effects: items entering turn roasted.
class roasterControl : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Node& other) override;
};
