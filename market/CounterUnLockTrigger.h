#pragma once
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "market/CounterCondition.h"
#include "player/PayPad.h"

/// An open cashier counter: serves the front customer of its queue while someone stands on its
/// work spot, pays the player, and raises its price rate through its upgrade pad.
class CounterUnLockTrigger : public engine::Behaviour {
public:
    static constexpr const char* COUNTEREMPLOYMONEY = "COUNTEREMPLOYMONEY";
    static constexpr const char* COUNTERMPLOYLV = "COUNTERMPLOYLV";
    /// Highest upgrade level.
    static constexpr int LvMax = 4;
    static constexpr float PassSeconds = 0.25f;
    static constexpr float PanelSeconds = PayPad::PanelSeconds;

    /// Emitted once by every counter that opens, so the seller record of counter `bh` can link
    /// itself (holding a checkable handle) and set the counter's speed and staffing.
    static inline engine::Signal<CounterUnLockTrigger&> Opened;

    /// Counter number 0 or 1 (asset field "bh").
    int bh = 0;
    CounterUnLockCondition counterUnLockCondition = CounterUnLockCondition::None;
    /// Workers on the work spot.
    int num = 0;
    /// Queuing customers inside the service volume, in arrival order.
    std::vector<engine::Handle<engine::Node>> CustomerSum;
    float nowtime = 0.0f;
    float maxtime = 5.0f;
    /// Serving speed (the seller record sets it).
    float speed = 1.0f;
    bool canUp = false;
    std::array<int, 6> LvMoney{200, 300, 400, 500, 600, 0};
    int moneyMax = 200;
    /// At the last level (kept on the pad, which then sells nothing).
    bool endLv() const { return pad_.endLv; }
    float priceRate = 1.0f;
    bool onceAddMoney = false;

    CounterUnLockTrigger();
    /// Asset field "bh".
    void Load(const nlohmann::json& params);
    void Awake() override;
    void Start() override;
    void Update() override;
    /// Finds the parts, hooks the three volumes and loads the level (once).
    void Collect();

    int CountEmployLv() const { return m_CountEmployLv; }
    /// Sets and saves the level (above the top ignored); a raised level plays its effect.
    void CountEmployLv(int value);
    int CountEmployMoney() const { return m_CountEmployMoney; }
    void CountEmployMoney(int value);

    /// While staffed: shows the serving bar and lets it fill.
    void ToUp();
    /// Serves the front customer of this counter's queue if it is inside.
    void GetMoney();
    /// Paying tick of the upgrade pad.
    void DecreaseGold();
    /// Redraws the upgrade panel.
    void ReSetUI();
    /// Sets the serving bar's fill.
    void ReSetUIfill();
    /// One more worker stands on the work spot (a hired seller counts from the start).
    void AddWorker();
    void RemoveWorker();
    void OnTriggerEnterwork(engine::Node& other);
    void OnTriggerExitwork(engine::Node& other);
    void OnTriggerEnterCus(engine::Node& other);
    void OnTriggerExitCus(engine::Node& other);
    void OnTriggerEnterupLv(engine::Node& other);
    void OnTriggerExitupLv(engine::Node& other);

    /// Save key of `stem` for this counter in the current world.
    std::string Key(const char* stem) const;

private:
    void Hook(const char* path, void (CounterUnLockTrigger::*enter)(engine::Node&),
              void (CounterUnLockTrigger::*exit)(engine::Node&));
    void StopServing();
    void ShowBar(bool shown);
    void ApplyLevel();
    void LevelBought();

    bool collected_ = false;
    int m_CountEmployLv = 0;
    int m_CountEmployMoney = 200;
    /// The upgrade pad.
    PayPad pad_;
    engine::Handle<engine::Node> upgradeSign_, percent_, fill_, inCome_, uiRoot_, priceLabel_, progress_,
        levelLabel_, rateLabel_, maxMarker_;
    std::vector<engine::Handle<engine::Node>> models_;
    /// The counter's hold on its pads' and volumes' contacts.
    std::vector<engine::Connection> proxyLinks_;
};
