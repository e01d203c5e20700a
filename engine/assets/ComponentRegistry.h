#pragma once
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"

namespace engine {

/// Builds a component on a node from its prefab parameters; returns it, or null on failure.
using ComponentFactory = std::function<Behaviour*(Node& node, const nlohmann::json& params)>;

/// Component and behaviour types by registered name, so prefabs can name them.
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();
    /// Registers a factory; returns true so it can initialise a static. A second registration
    /// under the same name is a programming error.
    bool Register(const std::string& type, ComponentFactory factory);
    /// Registers T, built with its default constructor and then `Load(params)` when T reads
    /// parameters (a type with nothing to read has no `Load`).
    template <typename T>
    bool Register(const std::string& type) {
        return Register(type, [](Node& node, const nlohmann::json& params) -> Behaviour* {
            auto* c = node.AddComponent<T>();
            if constexpr (requires { c->Load(params); }) c->Load(params);
            return c;
        });
    }
    /// Adds a component of a registered type; logs and returns null for an unknown type.
    Behaviour* Create(const std::string& type, Node& node, const nlohmann::json& params) const;
    bool Has(const std::string& type) const { return factories_.count(type) > 0; }
    /// Every registered name, sorted.
    std::vector<std::string> Names() const;

private:
    // Hashed: a world's start looks up a type for each of its thousands of components.
    std::unordered_map<std::string, ComponentFactory> factories_;
};

}  // namespace engine

/// Registers a component type T under its own name; T's `void Load(const nlohmann::json&)`, if it
/// has one, reads the prefab's parameters.
#define CL_REGISTER_COMPONENT(T)                         \
    static const bool kRegistered_##T [[maybe_unused]] = \
        ::engine::ComponentRegistry::Instance().Register<T>(#T)
