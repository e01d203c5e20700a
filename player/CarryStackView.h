#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

/// The look of what the player carries, on the character's "BoxSum": the chocolate stacks lean
/// against the walk and sway on a spring (more the higher a slot stands), every slot and the
/// cocoa box pop when they appear, and the speech bubble ("dialog_root") rides above the top of
/// the stack so that "Full!" is never inside it, its board ("Bubble") turned to face the camera
/// with its text ("Text") just in front of it. Only the slots' local positions and scales
/// change; what is carried is the business of PlayerControl.
class CarryStackView : public engine::Behaviour {
public:
    /// Lean of the stack top per unit of walking speed, metres per (metre per second).
    static constexpr float LeanPerSpeed = 0.05f;
    /// Spring stiffness (1/s²) and damping (1/s) of the sway: a little under-damped, so the
    /// stack rocks once when the player stops.
    static constexpr float Stiffness = 70.0f;
    static constexpr float Damping = 7.0f;
    /// Height of the bubble above the top shown slot, metres.
    static constexpr float BubbleGap = 0.75f;

    void Start() override;
    void LateUpdate() override;

private:
    struct Slot {
        engine::Handle<engine::Node> node;
        glm::vec3 base{0.0f};
        float share = 0.0f;  ///< (height / stack height)², how much of the lean it takes
        bool wasShown = false;
    };
    void CollectStack(const char* path);
    void Step(float dt);

    std::vector<Slot> slots_;
    engine::Handle<engine::Node> box_;
    bool boxShown_ = false;
    void FaceCamera(engine::Node& bubble);

    engine::Handle<engine::Node> bubble_, board_, text_;
    float bubbleBaseY_ = 0.0f;
    glm::vec3 lastPosition_{0.0f};
    bool hasLast_ = false;
    glm::vec2 lean_{0.0f};
    glm::vec2 leanSpeed_{0.0f};
    float walkPhase_ = 0.0f;
};
