#include "market/DiaControl.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

CL_REGISTER_COMPONENT(DiaControl);

void DiaControl::Load(const nlohmann::json& params) {
    (void)params;
}

void DiaControl::Awake() {
    // Hidden until asked (a node shown by ToShow wakes with CanShow already set).
    if (!CanShow) GetNode()->SetActive(false);
}

void DiaControl::ToShow() {
    nowTime = 0.0f;
    CanShow = true;
    GetNode()->SetActive(true);
}

void DiaControl::Update() {
    if (!CanShow) return;
    GetNode()->SetEulerAngles(glm::vec3(0.0f, 90.0f, 50.0f));
    engine::Scene* scene = GetScene();
    if (nowTime < maxTime) {
        nowTime += onceTime * (scene ? scene->Time().deltaTime : 0.0f);
        return;
    }
    CanShow = false;
    GetNode()->SetActive(false);
    nowTime = 0.0f;
}
