#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"

/// A HUD tip marker that returns itself to the pool `Time` seconds after it starts.
class AutoRecycleObj : public engine::Behaviour {
public:
    /// The marker's slot in the HUD's tip list.
    int bh = 0;
    /// Seconds before the marker returns to the pool.
    float Time = 1.0f;

    /// A marker of tip slot `bh` went back to the pool: the HUD may show that tip again.
    static inline engine::Signal<int> ClearTipSlot;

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
