/*
 * Advances its own Euler angles by speed times frame time and writes them to the node on each
 * update.
 */
#include "hud/RotateProxy.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

CL_REGISTER_COMPONENT(RotateProxy);

void RotateProxy::Load(const nlohmann::json& params) {
    speed = engine::JsonRead::Vec3(params, "speed", speed);
}

void RotateProxy::OnEnable() {
    // Without this, a turn given to the node while disabled would be lost at the next Update.
    angles_ = GetNode()->LocalEulerAngles();
}

void RotateProxy::Update() {
    const engine::Scene* scene = GetScene();
    if (!scene) return;
    // Wrapped to one turn so that a long spin keeps its float precision.
    angles_ = glm::mod(angles_ + speed * scene->Time().deltaTime, glm::vec3(360.0f));
    GetNode()->SetLocalEulerAngles(angles_);
}
