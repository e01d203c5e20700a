#include "engine/assets/PrefabAsset.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

using nlohmann::json;

class Parser {
public:
    explicit Parser(const std::string& path) : path_(path) {}

    PrefabNode Node(const json& j, const std::string& where) {
        PrefabNode n;
        if (auto it = j.find("prefab"); it != j.end()) {
            if (it->is_string() && !it->get<std::string>().empty())
                n.prefab = it->get<std::string>();
            else
                Bad(where, "prefab", "a non-empty string");
        }
        if (auto it = j.find("name"); it != j.end()) {
            if (it->is_string())
                n.name = it->get<std::string>();
            else
                Bad(where, "name", "a string");
        }
        const std::string here = where + "/" + n.name.value_or("?");
        n.position = Vec3(j, "position", here, false);
        n.rotation = Vec3(j, "rotation", here, false);
        n.scale = Vec3(j, "scale", here, true);
        if (auto it = j.find("active"); it != j.end()) {
            if (it->is_boolean())
                n.active = it->get<bool>();
            else
                Bad(here, "active", "true or false");
        }
        if (auto it = j.find("tag"); it != j.end()) {
            if (it->is_string())
                n.tag = it->get<std::string>();
            else
                Bad(here, "tag", "a string");
        }
        if (auto it = j.find("layer"); it != j.end()) {
            // Layers select one of 32 collision categories.
            if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() < 32)
                n.layer = it->get<int>();
            else
                Bad(here, "layer", "an integer 0..31");
        }
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) {
                Bad(here, "components", "an array");
            } else {
                for (const json& c : *it) {
                    auto type = c.is_object() ? c.find("type") : c.end();
                    if (!c.is_object() || type == c.end() || !type->is_string()) {
                        Bad(here, "components", "objects with a \"type\" string");
                        continue;
                    }
                    n.components.push_back({type->get<std::string>(), &c});
                }
            }
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) {
                Bad(here, "children", "an array");
            } else {
                for (const json& c : *it) {
                    if (!c.is_object()) {
                        Bad(here, "children", "objects");
                        continue;
                    }
                    n.children.push_back(Node(c, here));
                }
            }
        }
        return n;
    }

private:
    std::optional<glm::vec3> Vec3(const json& j, const char* key, const std::string& where,
                                  bool allowNumber) {
        auto it = j.find(key);
        if (it == j.end()) return std::nullopt;
        if (allowNumber && it->is_number()) return glm::vec3(it->get<float>());
        if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() &&
            (*it)[2].is_number())
            return glm::vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
        Bad(where, key, allowNumber ? "[x, y, z] or a number" : "[x, y, z]");
        return std::nullopt;
    }

    void Bad(const std::string& where, const char* key, const char* want) {
        Log::Warningf("Prefab \"{}\": \"{}\" of {} must be {}; ignored", path_, key, where, want);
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
    asset->root_ = Parser(asset->path_).Node(*asset->doc_, "");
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
