#pragma once
// Small scene builders shared by the physics tests.
#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics_test {

constexpr float kFrame = 1.0f / 60.0f;

/// Writes "<node> enter <other>" / "<node> exit <other>" into a shared log and runs optional
/// hooks, so tests can both observe and act inside the dispatch.
struct ContactLog : Behaviour {
    std::vector<std::string>* log;
    std::function<void(Node&)> onEnter;
    std::function<void(Node&)> onExit;
    explicit ContactLog(std::vector<std::string>* l) : log(l) {}
    void OnTriggerEnter(Node& other) override {
        log->push_back(GetNode()->Name() + " enter " + other.Name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Node& other) override {
        log->push_back(GetNode()->Name() + " exit " + other.Name());
        if (onExit) onExit(other);
    }
};

/// Keeps the set of nodes inside its node, as a game counter would, and flags any event that
/// does not fit (a leave without an enter, or a second enter).
struct Census : Behaviour {
    std::vector<Handle<Node>> inside;
    int faults = 0;
    int enters = 0;
    int exits = 0;
    void OnTriggerEnter(Node& other) override {
        ++enters;
        for (auto& h : inside)
            if (h.Get() == &other) ++faults;
        inside.emplace_back(&other);
    }
    void OnTriggerExit(Node& other) override {
        ++exits;
        for (auto it = inside.begin(); it != inside.end(); ++it)
            if (it->Get() == &other) {
                inside.erase(it);
                return;
            }
        ++faults;
    }
};

inline Node* AddBox(Scene& scene, const std::string& name, glm::vec3 pos, glm::vec2 size, bool trigger,
                    bool isStatic = true, Node* parent = nullptr) {
    Node* n = scene.CreateNode(name, parent);
    n->SetPosition(pos);
    auto* c = n->AddComponent<BoxCollider>();
    c->size = glm::vec3(size.x, 1.0f, size.y);
    c->isTrigger = trigger;
    c->isStatic = isStatic;
    c->Refresh();
    return n;
}

inline Node* AddCircle(Scene& scene, const std::string& name, glm::vec3 pos, float radius,
                       bool trigger = false, Node* parent = nullptr) {
    Node* n = scene.CreateNode(name, parent);
    n->SetPosition(pos);
    auto* c = n->AddComponent<CircleCollider>();
    c->radius = radius;
    c->isTrigger = trigger;
    c->Refresh();
    return n;
}

inline PhysicsWorld& World(Scene& scene) {
    return scene.GetOrAddSystem<PhysicsWorld>();
}

}  // namespace engine::physics_test
