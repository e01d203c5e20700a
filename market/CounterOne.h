#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "market/CounterCondition.h"

class CounterUnLockTrigger;

/// One cashier counter: its purchase pad ("Lock") until bought, then the open counter ("UnLock").
class CounterOne : public engine::Behaviour {
public:
    CounterCondition counterCondition = CounterCondition::None;
    engine::Handle<engine::Node> Lock;
    engine::Handle<engine::Node> UnLock;
    /// Counter number 0 or 1 (asset field "bh").
    int bh = 0;
    engine::Handle<CounterUnLockTrigger> counterUnLockTrigger;

    /// Asset field "bh".
    void Load(const nlohmann::json& params);
    void Awake() override;
    /// Finds the two parts (once).
    void Collect();
    /// Shows the part of the current condition (counter 1's pad only once more than two shelves
    /// are open).
    void SetView();

private:
    bool collected_ = false;
};
