#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"

/// The gold number that rises over a counter when it is paid.
class IncomeNumControl : public engine::Behaviour {
public:
    /// Seconds the number shows before it goes back to the pool.
    static constexpr float ShowSeconds = 1.0f;
    /// Seconds into its show at which the rising number starts to fade out.
    static constexpr float FadeFrom = 0.6f;

    IncomeNumControl();
    /// No asset-set fields.
    void Load(const nlohmann::json& params);
    /// Shows "+" and `nowMoney`, with "×" and `rate` after it when the income multiplier is
    /// above 1; it rises (its animation) and fades out over its last 0.4 s.
    void OnStart(int nowMoney, int rate);
    void Update() override;
    /// Back to the pool.
    void RecycleDemo();

private:
    float age_ = ShowSeconds;
};
