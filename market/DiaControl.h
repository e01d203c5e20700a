#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"

/// The player character's speech bubble: shown for 3 s when asked, kept at one orientation.
class DiaControl : public engine::Behaviour {
public:
    bool CanShow = false;
    float nowTime = 0.0f;
    float maxTime = 3.0f;
    float onceTime = 1.0f;

    /// No asset-set fields.
    void Load(const nlohmann::json& params);
    void Awake() override;
    void Update() override;
    /// Shows the bubble for `maxTime` seconds (again from the start when already shown).
    void ToShow();
};
