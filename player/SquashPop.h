#pragma once
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Tween.h"

/// A squash-and-stretch pop of its node's scale: flattened and wide at once, then tall and thin,
/// settling back on the node's own scale. Added to a node on its first pop, it remembers that
/// scale so that pops started while one runs never drift from it.
class SquashPop : public engine::Behaviour {
public:
    /// Seconds one pop lasts.
    static constexpr float Seconds = 0.35f;

    /// Pops `node` (a null node does nothing). `strength` is the first squash as a share of the
    /// scale (0.3: 30 % wider and flatter); `grow` starts the pop from that share of the scale
    /// (1: no growth; an unlocked piece rises from 0.5).
    static void Play(engine::Node* node, float strength = 0.3f, float grow = 1.0f);
    /// The scale factor on (x, y, z) at share `t` of a pop, before `grow`: exactly 1 at the end.
    static glm::vec3 Shape(float t, float strength);

private:
    void Begin(float strength, float grow);

    glm::vec3 base_{1.0f};
    bool hasBase_ = false;
    engine::TweenHandle tween_;
};
