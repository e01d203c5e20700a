#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"

/// The gold number that rises over a counter when it is paid.
class IncomeNumControl : public engine::Behaviour {
public:
    /// Seconds the number shows before it goes back to the pool.
    static constexpr float ShowSeconds = 1.0f;

    IncomeNumControl();
    /// No asset-set fields.
    void Load(const nlohmann::json& params);
    /// Shows `nowMoney`, with "×" and `rate` after it when the income multiplier is above 1.
    void OnStart(int nowMoney, int rate);
    /// Back to the pool.
    void RecycleDemo();
};
