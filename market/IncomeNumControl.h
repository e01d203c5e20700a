#pragma once
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace engine {
class WorldText;
}

/// The gold number that rises over a counter when it is paid.
class IncomeNumControl : public engine::Behaviour {
public:
    /// Seconds the number shows before it goes back to the pool.
    static constexpr float ShowSeconds = 1.0f;
    /// Seconds into its show at which the rising number starts to fade out.
    static constexpr float FadeFrom = 0.6f;

    IncomeNumControl();
    /// Shows "+" and `nowMoney`, with "×" and `rate` after it when the income multiplier is
    /// above 1; it rises (its animation), fades out over its last 0.4 s and slides inside the
    /// screen when its counter stands at the edge.
    void OnStart(int nowMoney, int rate);
    void Update() override;
    /// Back to the pool.
    void RecycleDemo();

private:
    /// Half the number's width at its own scale, world units (bold digits, estimated).
    static float HalfWidth(const engine::WorldText& text);
    /// Slides it along the camera's right until `left` and `right` world units either side of
    /// its centre lie inside the screen.
    void KeepOnScreen(float left, float right);

    float age_ = ShowSeconds;
    glm::vec3 home_{0.0f};  ///< where the pool placed it
};
