/*
 * Maps type names to the factories that build components on a node, so that prefab data can create
 * them by name. Registration fills the map and Create looks names up in it.
 */
#include "engine/assets/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on the first call, so static registrations in other source files work whatever order
    // they run in.
    static ComponentRegistry registry;
    return registry;
}

bool ComponentRegistry::Register(const std::string& type, ComponentFactory factory) {
    CL_ASSERT(!factories_.count(type), "component type registered twice");
    factories_[type] = std::move(factory);
    return true;
}

Behaviour* ComponentRegistry::Create(const std::string& type, Node& node,
                                     const nlohmann::json& params) const {
    auto it = factories_.find(type);
    if (it == factories_.end()) {
        Log::Errorf("Unknown component type \"{}\" on {}", type, node.Name());
        return nullptr;
    }
    return it->second(node, params);
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, f] : factories_) out.push_back(name);
    // The map is unordered; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
