#pragma once
#include <functional>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"

/// A HUD tip marker that returns itself to the pool `Time` seconds after it starts.
class AutoRecycleObj : public engine::Behaviour {
public:
    /// The marker's slot in the HUD's tip list.
    int bh = 0;
    /// Seconds before the marker returns to the pool.
    float Time = 1.0f;

    /// Frees tip slot `bh` so the HUD may show that tip again. The HUD installs it; until then
    /// recycling only returns the marker to the pool.
    static inline std::function<void(int bh)> ClearTipSlot;

    AutoRecycleObj();
    void Load(const nlohmann::json& params);
    void Start() override;
    /// A marker taken from the pool again starts its countdown anew.
    void OnEnable() override;
    /// Recycles the marker (parent kept) and frees its tip slot.
    void RecThis();

private:
    bool started_ = false;  // parameters are loaded after creation, so the first count waits for Start
};
