/*
 * Turns a JSON document into a tree of PrefabNode values, tolerating mistakes field by field.
 * FromJson stores the path and document in the asset, then runs Parser::Node on the root object;
 * Node gathers the members it knows, checks their types and calls itself for child objects. A
 * member of the wrong type is logged through Bad and left unset, while a root that is not an
 * object fails the whole parse. A reference to another prefab is kept as a path and not followed
 * here.
 */
#include "engine/assets/PrefabAsset.h"

#include <nlohmann/json.hpp>

#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"

#include <array>
#include <string_view>

namespace engine {
namespace {

using nlohmann::json;

/// The members of a node object that the parser reads, found in one pass over it.
struct NodeMembers {
    // The order is shared with the private constructor: found[i] belongs to kKeys[i], so inserting
    // or moving a key means renumbering the initialisers there. A null pointer stands for a member
    // the object lacks.
    static constexpr std::array<std::string_view, 10> kKeys = {
        "prefab", "name", "position", "rotation",   "scale",
        "active", "tag",  "layer",    "components", "children"};
    const json* prefab;
    const json* name;
    const json* position;
    const json* rotation;
    const json* scale;
    const json* active;
    const json* tag;
    const json* layer;
    const json* components;
    const json* children;

    explicit NodeMembers(const json& j) : NodeMembers(JsonRead::Members(j, kKeys)) {}

private:
    explicit NodeMembers(const std::array<const json*, kKeys.size()>& found)
        : prefab(found[0]),
          name(found[1]),
          position(found[2]),
          rotation(found[3]),
          scale(found[4]),
          active(found[5]),
          tag(found[6]),
          layer(found[7]),
          components(found[8]),
          children(found[9]) {}
};

/// Where a node sits in its asset ("/root/child/..."), spelled out only for a warning.
struct NodePlace {
    const NodePlace* parent;
    const PrefabNode* node;

    // Recurses to the root first, so names come out top down; a null place gives an empty string.
    // A nameless child of a root named "Shop" reads "/Shop/?".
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
        // An empty string is refused because PrefabNode uses an empty `prefab` to mean "not a
        // reference". Problems with this member and the name are reported at the parent's place,
        // since the node has no name to show yet.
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
        // Points at `n`, which must stay put while its fields and children are parsed; made after
        // the name is read so that warnings can spell it.
        const NodePlace here{where, &n};
        n.position = Vec3(m.position, "position", &here, false);
        n.rotation = Vec3(m.rotation, "rotation", &here, false);
        // A single number scales all axes alike: 2 becomes (2, 2, 2).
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
        // A number written as 3.0 is refused as well, since JSON stores it as floating point.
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
                    // Points at the array element itself, not at a copy, so the document must
                    // neither change nor go away while the asset lives.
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
                    // One call per level of the tree; `here` outlives the call, so the child can
                    // link its own place to it.
                    n.children.push_back(Node(c, &here));
                }
            }
        }
        return n;
    }

private:
    // An absent member gives nullopt silently, a malformed one gives nullopt after a warning.
    std::optional<glm::vec3> Vec3(const json* v, const char* key, const NodePlace* where, bool allowNumber) {
        if (!v) return std::nullopt;
        if (allowNumber && v->is_number()) return glm::vec3(v->get<float>());
        if (v->is_array() && v->size() == 3 && (*v)[0].is_number() && (*v)[1].is_number() &&
            (*v)[2].is_number())
            return glm::vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
        Bad(where, key, allowNumber ? "[x, y, z] or a number" : "[x, y, z]");
        return std::nullopt;
    }

    void Bad(const NodePlace* where, const char* key, const char* want) {
        Log::Warningf("Prefab \"{}\": \"{}\" of {} must be {}; ignored", path_, key, NodePlace::Text(where),
                      want);
    }

    // A reference: the string must outlive the parser.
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
    // Parses the document the asset now owns, so the parameter pointers aim into what doc_ keeps
    // alive; `path` and `doc` were moved from above and can no longer be used.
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
