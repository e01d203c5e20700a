#pragma once
#include <array>
#include <vector>

#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "engine/nav/NavAgent.h"
#include "framework/SendPayload.h"
#include "player/CarriedStack.h"
#include "player/SleepyWorker.h"

class ChocolateEndControl;

/// A porter's current task.
enum class PorterCondition { Chocolate = 0, Display = 1, Sleep = 2 };
/// A porter's load.
enum class PorterCarryCondition { None = 0, Carry = 1, full = 2 };

/// A hired porter: porter k walks to line k's output table to collect and to the market shelf
/// of kind k to deliver. Setting off fully loaded it may fall asleep (one chance in nine) until
/// the player slaps it. The hand-overs themselves are run by the table and the shelf.
class PorterControl : public SleepyWorker, public CarriedStack {
public:
    /// Seconds between re-sent destinations per task, in PorterCondition order.
    static constexpr std::array<float, 3> conditionTime{5.0f, 10.0f, 15.0f};

    engine::Handle<engine::Node> animator;
    engine::Handle<engine::NavAgent> m_Agent;
    PorterCondition porterCondition = PorterCondition::Chocolate;
    PorterCarryCondition porterCarryCondition = PorterCarryCondition::None;
    float nowTime = 0.0f;
    /// Timer value that makes the next delivery check immediate.
    float nextTime = 50.0f;
    /// Timer rate.
    float speed = 1.0f;
    /// Carried-item slots of world 0 ("ChocolateEndF") and world 1 ("ChocolateEndF1").
    engine::Handle<engine::Node> ChocolateF;
    std::vector<engine::Handle<engine::Node>> ChocolateSum;
    std::vector<engine::Handle<ChocolateEndControl>> chocolateEndControls;
    engine::Handle<engine::Node> ChocolateF1;
    std::vector<engine::Handle<engine::Node>> ChocolateSum1;
    std::vector<engine::Handle<ChocolateEndControl>> chocolateEndControls1;
    /// Items carried.
    int nowNum = 0;
    /// Capacity (the slot sets it to the level).
    int maxNum = 1;
    /// Line and kind served.
    int bh = 1;
    /// The load label's holder "capacity" and its label "capacity/num".
    engine::Handle<engine::Node> capacity;
    engine::Handle<engine::Node> capatxt;
    engine::Handle<engine::Node> fxhit;

    PorterControl();
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Receives one item of item code `code` (from the line's table).
    void IsCarryChocolate(int code);
    /// Gives up the top item (to a shelf).
    void RemoveChocolate();
    /// Kind of the top item (its item code / 2); 0 when carrying nothing.
    int GetEndChocolatebh2D() const;
    void AdddizzyFx();
    void RemovedizzyFx() override;
    bool IsAsleep() const override { return porterCondition == PorterCondition::Sleep; }
    /// Level-up effect after `waitTime` seconds; the load label is refreshed at once.
    void AddFxLv(float waitTime);
    /// The load label: nowNum "/" maxNum.
    void ReSetUI();
    /// `PorterSpeed`: the speed smoke shows while the boost is on.
    void GetSpeedChange(const SendPayload<SendType::PorterSpeed>& speed);
    /// The carry slots of the world played.
    const std::vector<engine::Handle<engine::Node>>& Slots() const;

    // ---- the load as a shelf takes from it: only the top item, and only while delivering ----
    bool HandsOver() const override { return porterCondition == PorterCondition::Display; }
    bool CarriesFor(int kind) const override { return nowNum > 0 && GetEndChocolatebh2D() == kind; }
    glm::vec3 TopPosition() const override;
    void GiveFor(int kind) override;

private:
    void FindParts();
    void SetOff(bool immediate);
    void AddFxLvTrue();
    bool found_ = false;
    engine::Connection speedListener_;  ///< `PorterSpeed`, from Start to OnDestroy
};
