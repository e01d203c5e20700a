/*
 * Moves a node by keeping one distance along a spline and turning it into a position and, if
 * asked, a rotation. Start resolves the prefab path, Update advances the distance by frame time,
 * and the setters change it directly. All of them end in Place, which does nothing without a
 * spline.
 */
#include "engine/spline/SplineFollower.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

CL_REGISTER_COMPONENT(SplineFollower);

void SplineFollower::Load(const nlohmann::json& params) {
    followSpeed = JsonRead::Float(params, "followSpeed", followSpeed);
    followRotation = JsonRead::Bool(params, "followRotation", followRotation);
    splinePath_ = JsonRead::String(params, "spline", "");
}

void SplineFollower::Start() {
    // A spline set from code before Start wins over the prefab path.
    if (splinePath_.empty() || spline_) return;
    Node* base = GetNode()->Parent();
    Node* target = base ? base->Find(splinePath_) : nullptr;
    Spline* s = target ? target->GetComponent<Spline>() : nullptr;
    if (!s) {
        Log::Warningf("spline follower on {}: no spline at {}", GetNode()->Path(), splinePath_);
        return;
    }
    SetSpline(s);
}

void SplineFollower::SetSpline(Spline* spline) {
    spline_ = Handle<Spline>(spline);
    distance_ = 0.0f;
    reachedEnd_ = false;
    Place();
}

void SplineFollower::SetDistance(float distance) {
    const Spline* s = spline_.Get();
    const float length = s ? s->Length() : 0.0f;
    distance_ = std::clamp(distance, 0.0f, length);
    // Leaving the end rearms the report; landing on it here calls nothing, that is left to
    // Advance.
    if (distance_ < length) reachedEnd_ = false;
    Place();
}

void SplineFollower::Place() {
    const Spline* s = spline_.Get();
    if (!s) return;
    GetNode()->SetPosition(s->Evaluate(distance_));
    if (followRotation) GetNode()->SetRotation(s->RotationAt(distance_));
}

void SplineFollower::Advance(float deltaTime) {
    const Spline* s = spline_.Get();
    if (!s) return;
    const float length = s->Length();
    // At 9.5 of 10, speed 4 over 0.25 s gives 10.5, held to exactly 10, so the comparison below
    // sees an arrival.
    distance_ = std::clamp(distance_ + followSpeed * deltaTime, 0.0f, length);
    Place();
    if (distance_ < length) {
        reachedEnd_ = false;
        return;
    }
    if (reachedEnd_) return;
    // Set before the call, so a callback that loops with SetDistance(0) keeps its reset.
    reachedEnd_ = true;
    if (onReachedEnd) onReachedEnd(*this);
}

void SplineFollower::Update() {
    if (Scene* scene = GetScene()) Advance(scene->Time().deltaTime);
}

}  // namespace engine
