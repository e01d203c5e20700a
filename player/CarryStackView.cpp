#include "player/CarryStackView.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "player/CameraMgr.h"
#include "player/SquashPop.h"

CL_REGISTER_COMPONENT(CarryStackView);

namespace {
/// Strength of the pop of a slot that appears and of the landing box.
constexpr float kSlotPop = 0.35f;
constexpr float kBoxPop = 0.3f;
/// Walking wobble: side-to-side lean at full speed, metres, and steps per second times 2π.
constexpr float kWobble = 0.06f;
constexpr float kWobbleRate = 9.0f;
/// Walking speed at full joystick deflection with the top speed level, metres per second.
constexpr float kTopSpeed = 10.4f;
}  // namespace

void CarryStackView::CollectStack(const char* path) {
    engine::Node* root = GetNode()->Find(path);
    if (!root) return;  // PlayerControl logs a missing stack
    float top = 0.0f;
    for (const auto& c : root->Children()) top = std::max(top, c->LocalPosition().y);
    for (const auto& c : root->Children()) {
        const float h = top > 0.0f ? c->LocalPosition().y / top : 0.0f;
        slots_.push_back({engine::Handle<engine::Node>(c.get()), c->LocalPosition(), h * h, false});
    }
}

void CarryStackView::Start() {
    slots_.clear();
    CollectStack("ChocolateSum");
    CollectStack("ChocolateSum 1");
    box_ = GetNode()->Find("woodBacket");
    if (engine::Node* player = GetNode()->Parent()) {
        bubble_ = player->Find("dialog_root");
        if (engine::Node* b = bubble_.Get()) {
            bubbleBaseY_ = b->LocalPosition().y;
            board_ = b->Find("Bubble");
            text_ = b->Find("Text");
        }
        lastPosition_ = player->Position();
        hasLast_ = true;
    }
}

void CarryStackView::LateUpdate() {
    const engine::Scene* scene = GetScene();
    const float dt = scene ? scene->Time().deltaTime : 0.0f;
    if (dt > 0.0f) Step(dt);
}

void CarryStackView::Step(float dt) {
    engine::Node* player = GetNode()->Parent();
    if (!player) return;
    // Walking velocity in the character's own frame (x right, z forward).
    const glm::vec3 position = player->Position();
    glm::vec3 velocity = hasLast_ ? (position - lastPosition_) / dt : glm::vec3(0.0f);
    lastPosition_ = position;
    hasLast_ = true;
    velocity.y = 0.0f;
    const glm::vec3 local = glm::inverse(player->Rotation()) * velocity;
    const float speed = std::min(glm::length(glm::vec2(local.x, local.z)), kTopSpeed);

    // The top trails the walk and rocks from step to step; a spring carries it there, so a
    // stop or a turn makes it swing through and settle.
    walkPhase_ = speed > 0.3f ? walkPhase_ + kWobbleRate * dt : 0.0f;
    glm::vec2 target = -glm::vec2(local.x, local.z) * LeanPerSpeed;
    target.x += kWobble * (speed / kTopSpeed) * std::sin(walkPhase_);
    // Semi-implicit steps stay stable at the longest frame the game allows.
    const float h = std::min(dt, 1.0f / 60.0f);
    for (float left = dt; left > 1e-6f; left -= h) {
        const float step = std::min(h, left);
        leanSpeed_ += ((target - lean_) * Stiffness - leanSpeed_ * Damping) * step;
        lean_ += leanSpeed_ * step;
    }

    float topShown = -1.0f;
    for (Slot& s : slots_) {
        engine::Node* n = s.node.Get();
        if (!n) continue;
        const bool shown = n->ActiveInHierarchy();
        if (shown) {
            n->SetLocalPosition(s.base + glm::vec3(lean_.x * s.share, 0.0f, lean_.y * s.share));
            topShown = std::max(topShown, n->Position().y);
            if (!s.wasShown) SquashPop::Play(n, kSlotPop);
        }
        s.wasShown = shown;
    }
    if (engine::Node* box = box_.Get()) {
        const bool shown = box->ActiveInHierarchy();
        if (shown && !boxShown_) SquashPop::Play(box, kBoxPop);
        boxShown_ = shown;
        if (shown) topShown = std::max(topShown, box->Position().y + 0.4f);
    }
    // The bubble keeps its own height unless the stack reaches it.
    if (engine::Node* bubble = bubble_.Get()) {
        glm::vec3 p = bubble->LocalPosition();
        const float wantWorld = topShown + BubbleGap;
        const float baseWorld = player->Position().y + bubbleBaseY_;
        p.y = bubbleBaseY_ + std::max(0.0f, wantWorld - baseWorld);
        bubble->SetLocalPosition(p);
        if (bubble->ActiveInHierarchy()) FaceCamera(*bubble);
    }
}

void CarryStackView::FaceCamera(engine::Node& bubble) {
    const engine::Scene* scene = GetScene();
    const engine::Camera* camera = scene ? CameraMgr::Instance().Lens() : nullptr;
    if (!camera) return;
    // The board is a flat box: square to the view it reads as a bubble whatever way the
    // character or the bubble's own node is turned.
    const glm::quat view = camera->GetNode()->Rotation();
    const glm::vec3 toCamera = -(view * glm::vec3(0.0f, 0.0f, 1.0f));
    if (engine::Node* board = board_.Get()) {
        board->SetRotation(view);
        board->SetPosition(bubble.Position());
    }
    if (engine::Node* text = text_.Get()) text->SetPosition(bubble.Position() + toCamera * 0.12f);
}
