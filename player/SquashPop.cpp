/*
 * Pops a node's scale: Play finds or adds the component on the node, and Begin runs a linear tween
 * from 0 to 1 whose steps write the remembered scale times Shape times a growth factor. Steps work
 * from the remembered scale, not the current one, so rounding and interrupted pops do not
 * accumulate.
 */
#include "player/SquashPop.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "framework/Util.h"

CL_REGISTER_COMPONENT(SquashPop);

glm::vec3 SquashPop::Shape(float t, float strength) {
    t = std::clamp(t, 0.0f, 1.0f);
    // A damped swing between wide-and-flat and tall-and-thin, one and a half periods long.
    const float k = strength * (1.0f - t) * (1.0f - t) * std::cos(3.0f * 3.14159265f * t);
    // With strength 0.3, t = 0 gives (1.3, 0.7, 1.3) and t = 1/3 about (0.87, 1.13, 0.87).
    return {1.0f + k, 1.0f - k, 1.0f + k};
}

void SquashPop::Play(engine::Node* node, float strength, float grow) {
    if (!node) return;
    Util::AddMissingComponent<SquashPop>(node)->Begin(strength, grow);
}

void SquashPop::Begin(float strength, float grow) {
    engine::Node* node = GetNode();
    // During a running pop the node's scale is distorted, so the base taken before it is kept.
    if (!hasBase_ || !tween_) {
        base_ = node->LocalScale();
        hasBase_ = true;
    }
    tween_.Kill();
    const glm::vec3 base = base_;
    engine::Handle<engine::Node> h(node);
    tween_ = engine::Tween::Float([] { return 0.0f; },
                                  [h, base, strength, grow](float t) {
                                      engine::Node* n = h.Get();
                                      if (!n) return;
                                      // The growth overshoots a little before it settles.
                                      const float g =
                                          grow + (1.0f - grow) * std::min(1.0f, t * 2.2f) +
                                          (grow < 1.0f ? 0.12f * std::sin(3.14159265f * t) : 0.0f);
                                      // With grow 0.5, g rises from 0.5 to about 1.12 near t =
                                      // 0.45, then settles at 1.
                                      n->SetLocalScale(base * Shape(t, strength) * g);
                                  },
                                  1.0f, Seconds)
                 .SetEase(engine::Ease::Linear)
                 .SetTarget(node);
}
