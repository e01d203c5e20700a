#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// One component entry of a prefab node: a registered type name and its parameters (the whole
/// entry object, "type" included). The parameters are not copied: they point into the document
/// the asset was parsed from, which the asset keeps alive.
struct PrefabComponent {
    std::string type;
    const nlohmann::json* params = nullptr;
};

/// One node of a prefab tree. Unset fields keep the node's defaults, or, on a reference to
/// another prefab, the referenced prefab's own values.
struct PrefabNode {
    /// Non-empty: this node is a copy of that prefab with the fields below as overrides.
    std::string prefab;
    std::optional<std::string> name;
    std::optional<glm::vec3> position;  ///< local position
    std::optional<glm::vec3> rotation;  ///< local Euler angles, degrees
    std::optional<glm::vec3> scale;     ///< local scale
    std::optional<bool> active;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::vector<PrefabComponent> components;  ///< added after a referenced prefab's own
    std::vector<PrefabNode> children;         ///< added after a referenced prefab's own
};

/// A parsed and checked prefab: the node tree of one JSON asset. Malformed fields are logged
/// with the asset path and dropped; nested references are resolved when instantiated.
class PrefabAsset {
public:
    /// Parses a prefab document; null (after logging) when the root is not a JSON object. The
    /// asset shares the document (component parameters are read from it when instantiated).
    static std::shared_ptr<PrefabAsset> FromJson(std::shared_ptr<const nlohmann::json> doc, std::string path);
    /// As above, on a copy of `doc`.
    static std::shared_ptr<PrefabAsset> FromJson(const nlohmann::json& doc, std::string path);

    /// The resource path it was loaded from (for logs and cycle checks).
    const std::string& Path() const { return path_; }
    const PrefabNode& Root() const { return root_; }

private:
    std::string path_;
    std::shared_ptr<const nlohmann::json> doc_;  ///< what the components' parameters point into
    PrefabNode root_;
};

}  // namespace engine
