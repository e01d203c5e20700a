#pragma once
#include <nlohmann/json_fwd.hpp>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

/// One slot of a line's output table: shows the line's finished chocolate (item code
/// 2 x line + 1, the line being the slot's fifth ancestor).
class ChocolateDisplayControl : public engine::Behaviour {
public:
    /// The slot's models, one per item code.
    std::vector<engine::Handle<engine::Node>> condition;
    /// The item code shown.
    int nowbh = 0;

    void Awake() override;
};

/// The table's intake volume: forwards entering items to the table (its parent).
class DisplayProductionTrigger : public engine::Behaviour {
public:
    void Load(const nlohmann::json& params) { (void)params; }
    void OnTriggerEnter(engine::Node& other) override;
};

/// The table's pick-up volume: forwards the player and porters to the table (its parent).
class DisplaySignTrigger : public engine::Behaviour {
public:
    void Load(const nlohmann::json& params) { (void)params; }
    void OnTriggerEnter(engine::Node& other) override;
    void OnTriggerExit(engine::Node& other) override;
};
