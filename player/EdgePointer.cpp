#include "player/EdgePointer.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/InputState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "player/CameraMgr.h"
#include "player/LabelText.h"
#include "player/PlayerMgr.h"

CL_REGISTER_COMPONENT(EdgePointer);

namespace {
/// Layout units from the pointer's centre to the middle of its tip.
constexpr float kTipRadius = 58.0f;
/// Height above the ground the target and the player are seen at, metres (a chest, a sign).
constexpr float kSightHeight = 1.0f;
/// The pointer nods towards its target: amplitude in layout units, rate in radians a second.
constexpr float kNod = 8.0f;
constexpr float kNodRate = 7.0f;
}  // namespace

void EdgePointer::Awake() {
    pointer_ = GetNode()->Find("Pointer");
    tip_ = GetNode()->Find("Pointer/tip");
    distance_ = GetNode()->Find("Pointer/distance");
    if (!pointer_ || !tip_)
        engine::Log::Warningf("EdgePointer: {} has no \"Pointer/tip\"", GetNode()->Path());
    Hide();
}

void EdgePointer::Hide() {
    if (engine::Node* p = pointer_.Get()) p->SetActive(false);
}

bool EdgePointer::Place(glm::vec2 from, glm::vec2 target, float depth, glm::vec2 screen, glm::vec2& at,
                        glm::vec2& dir) {
    const float seen = SeenMargin * screen.x;
    if (depth > 0.0f && target.x >= seen && target.x <= screen.x - seen && target.y >= seen &&
        target.y <= screen.y - seen)
        return false;
    const glm::vec2 lo(SideInset * screen.x, TopInset * screen.y);
    const glm::vec2 hi(screen.x * (1.0f - SideInset), screen.y * (1.0f - BottomInset));
    from = glm::clamp(from, lo, hi);
    // Behind the camera the projection mirrors through the centre: point the other way.
    glm::vec2 d = depth > 0.0f ? target - from : from - target;
    if (glm::dot(d, d) < 1e-6f) d = glm::vec2(0.0f, -1.0f);
    dir = glm::normalize(d);
    // The farthest step along `dir` that stays inside the band.
    float t = 1e9f;
    for (int axis = 0; axis < 2; ++axis) {
        if (dir[axis] > 1e-6f) t = std::min(t, (hi[axis] - from[axis]) / dir[axis]);
        if (dir[axis] < -1e-6f) t = std::min(t, (lo[axis] - from[axis]) / dir[axis]);
    }
    at = glm::clamp(from + dir * t, lo, hi);
    return true;
}

void EdgePointer::LateUpdate() {
    engine::Node* pointer = pointer_.Get();
    engine::Node* goal = target.Get();
    engine::Node* player = PlayerMgr::Instance().Player.Get();
    const engine::Camera* camera = CameraMgr::Instance().Lens();
    engine::Scene* scene = GetNode()->GetScene();
    const auto* input = scene ? scene->GetSystem<engine::InputState>() : nullptr;
    if (!pointer || !goal || !goal->ActiveInHierarchy() || !player || !camera || !input) {
        Hide();
        return;
    }
    const glm::vec2 screen = input->screenSize;
    const glm::vec3 up(0.0f, kSightHeight, 0.0f);
    const glm::vec3 t = camera->WorldToScreen(goal->Position() + up, screen);
    const glm::vec3 p = camera->WorldToScreen(player->Position() + up, screen);
    glm::vec2 at, dir;
    if (!Place(glm::vec2(p), glm::vec2(t), t.z, screen, at, dir)) {
        Hide();
        return;
    }
    pointer->SetActive(true);
    clock_ += scene->Time().deltaTime;
    const auto* scaler = GetNode()->GetComponent<engine::CanvasScaler>();
    const float scale = std::max(scaler ? scaler->ScaleFactor(screen) : 1.0f, 1e-3f);
    // Layout units have y up from the bottom-left corner; the screen's y runs down.
    const glm::vec2 layoutDir(dir.x, -dir.y);
    const float nod = kNod * std::sin(clock_ * kNodRate);
    const glm::vec2 centre = glm::vec2(at.x, screen.y - at.y) / scale + layoutDir * nod;
    if (auto* rect = pointer->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(centre);
    if (engine::Node* tip = tip_.Get()) {
        if (auto* rect = tip->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition(layoutDir * kTipRadius);
        // A square turned 45 degrees past the direction has a corner on it: the tip.
        if (auto* image = tip->GetComponent<engine::Image>())
            image->rotation = glm::degrees(std::atan2(dir.y, dir.x)) + 45.0f;
    }
    const glm::vec3 gap = goal->Position() - player->Position();
    const long metres = std::lround(glm::length(glm::vec2(gap.x, gap.z)));
    LabelText::Set(distance_.Get(), std::to_string(metres) + " m");
}
