#include "engine/assets/PrefabAsset.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

using nlohmann::json;

/// The members of a node object that the parser reads, found in one pass over it.
struct NodeMembers {
    const json* prefab = nullptr;
    const json* name = nullptr;
    const json* position = nullptr;
    const json* rotation = nullptr;
    const json* scale = nullptr;
    const json* active = nullptr;
    const json* tag = nullptr;
    const json* layer = nullptr;
    const json* components = nullptr;
    const json* children = nullptr;

    explicit NodeMembers(const json& j) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const json* value = &*it;
            if (key == "name")
                name = value;
            else if (key == "position")
                position = value;
            else if (key == "components")
                components = value;
            else if (key == "children")
                children = value;
            else if (key == "prefab")
                prefab = value;
            else if (key == "rotation")
                rotation = value;
            else if (key == "scale")
                scale = value;
            else if (key == "active")
                active = value;
            else if (key == "tag")
                tag = value;
            else if (key == "layer")
                layer = value;
        }
    }
};

/// Where a node sits in its asset ("/root/child/..."), spelled out only for a warning.
struct NodePlace {
    const NodePlace* parent;
    const PrefabNode* node;

    static std::string Text(const NodePlace* place) {
        if (!place) return {};
        return Text(place->parent) + "/" + place->node->name.value_or("?");
    }
};

class Parser {
public:
    explicit Parser(const std::string& path) : path_(path) {}

    /// The node of object `j`, a child of the node at `where` (null for the root).
    PrefabNode Node(const json& j, const NodePlace* where) {
        PrefabNode n;
        const NodeMembers m(j);
        if (const json* v = m.prefab) {
            if (v->is_string() && !v->get_ref<const std::string&>().empty())
                n.prefab = v->get<std::string>();
            else
                Bad(where, "prefab", "a non-empty string");
        }
        if (const json* v = m.name) {
            if (v->is_string())
                n.name = v->get<std::string>();
            else
                Bad(where, "name", "a string");
        }
        const NodePlace here{where, &n};
        n.position = Vec3(m.position, "position", &here, false);
        n.rotation = Vec3(m.rotation, "rotation", &here, false);
        n.scale = Vec3(m.scale, "scale", &here, true);
        if (const json* v = m.active) {
            if (v->is_boolean())
                n.active = v->get<bool>();
            else
                Bad(&here, "active", "true or false");
        }
        if (const json* v = m.tag) {
            if (v->is_string())
                n.tag = v->get<std::string>();
            else
                Bad(&here, "tag", "a string");
        }
        if (const json* v = m.layer) {
            // Layers select one of 32 collision categories.
            if (v->is_number_integer() && v->get<int64_t>() >= 0 && v->get<int64_t>() < 32)
                n.layer = v->get<int>();
            else
                Bad(&here, "layer", "an integer 0..31");
        }
        if (const json* v = m.components) {
            if (!v->is_array()) {
                Bad(&here, "components", "an array");
            } else {
                n.components.reserve(v->size());
                for (const json& c : *v) {
                    auto type = c.is_object() ? c.find("type") : c.end();
                    if (!c.is_object() || type == c.end() || !type->is_string()) {
                        Bad(&here, "components", "objects with a \"type\" string");
                        continue;
                    }
                    n.components.push_back({type->get<std::string>(), &c});
                }
            }
        }
        if (const json* v = m.children) {
            if (!v->is_array()) {
                Bad(&here, "children", "an array");
            } else {
                n.children.reserve(v->size());
                for (const json& c : *v) {
                    if (!c.is_object()) {
                        Bad(&here, "children", "objects");
                        continue;
                    }
                    n.children.push_back(Node(c, &here));
                }
            }
        }
        return n;
    }

private:
    std::optional<glm::vec3> Vec3(const json* v, const char* key, const NodePlace* where, bool allowNumber) {
        if (!v) return std::nullopt;
        if (allowNumber && v->is_number()) return glm::vec3(v->get<float>());
        if (v->is_array() && v->size() == 3 && (*v)[0].is_number() && (*v)[1].is_number() && (*v)[2].is_number())
            return glm::vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
        Bad(where, key, allowNumber ? "[x, y, z] or a number" : "[x, y, z]");
        return std::nullopt;
    }

    void Bad(const NodePlace* where, const char* key, const char* want) {
        Log::Warningf("Prefab \"{}\": \"{}\" of {} must be {}; ignored", path_, key, NodePlace::Text(where),
                      want);
    }

    const std::string& path_;
};

}  // namespace

std::shared_ptr<PrefabAsset> PrefabAsset::FromJson(std::shared_ptr<const nlohmann::json> doc,
                                                   std::string path) {
    if (!doc || !doc->is_object()) {
        Log::Errorf("Prefab \"{}\" is not a JSON object", path);
        return nullptr;
    }
    auto asset = std::make_shared<PrefabAsset>();
    asset->path_ = std::move(path);
    asset->doc_ = std::move(doc);
    asset->root_ = Parser(asset->path_).Node(*asset->doc_, nullptr);
    return asset;
}

std::shared_ptr<PrefabAsset> PrefabAsset::FromJson(const nlohmann::json& doc, std::string path) {
    if (!doc.is_object()) {
        Log::Errorf("Prefab \"{}\" is not a JSON object", path);
        return nullptr;
    }
    return FromJson(std::make_shared<const nlohmann::json>(doc), std::move(path));
}

}  // namespace engine
