#pragma once
#include <glm/glm.hpp>

#include <functional>

#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"

namespace engine::navtest {

constexpr float kFrame = 1.0f / 60.0f;

/// A scene with a 20 x 20 floor centred on the origin at y = 0.
struct NavTestScene {
    Scene scene;
    Node* floor = nullptr;

    NavTestScene() {
        floor = scene.CreateNode("Floor");
        floor->AddComponent<NavSurface>()->size = {20.0f, 0.0f, 20.0f};
    }

    NavMeshWorld& World() { return scene.GetOrAddSystem<NavMeshWorld>(); }

    NavObstacle* AddBox(const glm::vec3& at, const glm::vec3& size) {
        Node* n = scene.CreateNode("Box");
        n->SetPosition(at);
        auto* o = n->AddComponent<NavObstacle>();
        o->size = size;
        return o;
    }

    NavObstacle* AddCircle(const glm::vec3& at, float radius) {
        Node* n = scene.CreateNode("Pillar");
        n->SetPosition(at);
        auto* o = n->AddComponent<NavObstacle>();
        o->shape = NavObstacleShape::Circle;
        o->radius = radius;
        return o;
    }

    NavAgent* AddAgent(const glm::vec3& at, float speed = 6.0f) {
        Node* n = scene.CreateNode("Agent");
        n->SetPosition(at);
        auto* a = n->AddComponent<NavAgent>();
        a->speed = speed;
        a->acceleration = 20.0f;
        return a;
    }

    /// Steps frames until `done` holds (checked after each frame); returns the frames taken,
    /// or -1 when `maxFrames` pass first. `each` runs after every frame.
    int StepUntil(const std::function<bool()>& done, int maxFrames,
                  const std::function<void()>& each = nullptr) {
        for (int f = 1; f <= maxFrames; ++f) {
            scene.Step(kFrame);
            if (each) each();
            if (done()) return f;
        }
        return -1;
    }
};

inline float Ground(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace engine::navtest
