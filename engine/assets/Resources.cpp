#include "engine/assets/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/ModelAsset.h"
#include "engine/assets/PrefabAsset.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct ResourceState {
    std::string root = COCOA_ASSET_DIR;
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> json;
    std::unordered_map<std::string, std::shared_ptr<const PrefabAsset>> prefabs;
    /// Null entries are files found missing or damaged, so each is reported once.
    std::unordered_map<std::string, std::shared_ptr<const ModelAsset>> models;
    std::vector<std::string> resolving;  ///< variants whose base is being loaded, outermost first
};

ResourceState& State() {
    // Never destroyed: the documents live until the process ends, and freeing thousands of
    // small JSON nodes one by one at exit only delays it (the system takes the memory back).
    static ResourceState* state = new ResourceState;
    return *state;
}

bool CheckPath(const std::string& path) {
    if (Resources::IsSafePath(path)) return true;
    Log::Errorf("Refused resource path \"{}\": paths are relative to the asset folder", path);
    return false;
}

using nlohmann::json;

/// Whether arrays and objects nest deeper than `limit` in `doc`. Walked without recursion: the
/// readers after the loader (prefab trees, variants, copies) recurse once per level.
bool NestsDeeperThan(const json& doc, size_t limit) {
    std::vector<std::pair<const json*, size_t>> open;
    if (doc.is_structured()) open.emplace_back(&doc, 1);
    while (!open.empty()) {
        const auto [value, depth] = open.back();
        open.pop_back();
        if (depth > limit) return true;
        for (const json& child : *value)
            if (child.is_structured()) open.emplace_back(&child, depth + 1);
    }
    return false;
}

/// Swaps every value found in `table` (at any depth, object keys aside) for its replacement;
/// a replaced value is not looked into.
void Replace(json& value, const std::map<json, json>& table) {
    for (json& child : value) {  // members of an object, elements of an array; nothing for a scalar
        if (auto hit = table.find(child); hit != table.end())
            child = hit->second;
        else if (child.is_structured())
            Replace(child, table);
    }
}

/// The document a variant stands for (see the asset folder's README): its base with the
/// "replace" pairs swapped in, then its other members set on the root. Null when the base
/// cannot be loaded.
std::shared_ptr<const json> ResolveVariant(const std::string& path, const json& variant) {
    const std::string& basePath = variant["base"].get_ref<const std::string&>();
    auto& resolving = State().resolving;
    if (std::find(resolving.begin(), resolving.end(), basePath) != resolving.end() || basePath == path) {
        Log::Errorf("Asset \"{}\": its base \"{}\" leads back to it through variants", path, basePath);
        return nullptr;
    }
    resolving.push_back(path);
    const std::shared_ptr<const json> base = Resources::LoadJson(basePath);
    resolving.pop_back();
    if (!base) {
        Log::Errorf("Asset \"{}\" names a missing base \"{}\"", path, basePath);
        return nullptr;
    }
    // Numbers are looked up by value, as json compares them (1 and 1.0 alike); a value listed
    // twice keeps its first replacement.
    std::map<json, json> table;
    if (const auto pairs = variant.find("replace"); pairs != variant.end()) {
        if (!pairs->is_array()) {
            Log::Warningf("Asset \"{}\": \"replace\" must be an array of pairs; ignored", path);
        } else {
            for (const json& pair : *pairs) {
                if (pair.is_array() && pair.size() == 2)
                    table.emplace(pair[0], pair[1]);
                else
                    Log::Warningf("Asset \"{}\": a \"replace\" entry is not a pair [from, to]; ignored",
                                  path);
            }
        }
    }
    auto doc = std::make_shared<json>(*base);
    if (!table.empty()) Replace(*doc, table);
    for (auto it = variant.begin(); it != variant.end(); ++it) {
        if (it.key() == "base" || it.key() == "replace") continue;
        if (doc->is_object())
            (*doc)[it.key()] = it.value();
        else
            Log::Warningf("Asset \"{}\": \"{}\" set on a base that is not an object; ignored", path,
                          it.key());
    }
    return doc;
}

}  // namespace

void Resources::SetRoot(std::string folder) {
    State().root = std::move(folder);
    // Cached entries are keyed by relative path and came from the old folder, so they would hide
    // the new folder's files.
    ClearCache();
}

const std::string& Resources::Root() {
    return State().root;
}

bool Resources::IsSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    // A drive letter ("C:") would make the path absolute on some systems.
    if (path.size() >= 2 && path[1] == ':') return false;
    // Looks at each part between slashes and refuses one that is exactly "..": "a/../b" fails,
    // "a/..b" passes. After a trailing slash `start` equals the size, and the last part is simply
    // empty.
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string::npos ? path.size() : slash;
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    if (!CheckPath(path)) return std::nullopt;
    namespace fs = std::filesystem;
    // Extensions are tried in order and the first file read in full wins; any failure moves on to
    // the next.
    for (const char* ext : Extensions) {
        const fs::path file = fs::path(State().root) / (path + ext);
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) continue;
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;
        // Read in one piece into a string of the file's size (no stream copy in between).
        const auto size = fs::file_size(file, ec);
        if (ec) continue;
        std::string text(static_cast<size_t>(size), '\0');
        // Fails when fewer bytes arrive than the size promised, for example if the file shrank in
        // between.
        if (!in.read(text.data(), static_cast<std::streamsize>(size))) continue;
        return text;
    }
    Log::Debug(fmt::format("No asset at \"{}\" under {}", path, State().root));
    return std::nullopt;
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(const std::string& path) {
    auto& cache = State().json;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const std::optional<std::string> text = LoadText(path);
    if (!text) return nullptr;
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        Log::Errorf("Malformed JSON in asset \"{}\"", path);
        return nullptr;
    }
    if (NestsDeeperThan(doc, MaxJsonDepth)) {
        Log::Errorf("Malformed JSON in asset \"{}\": nested deeper than {}", path, MaxJsonDepth);
        return nullptr;
    }
    std::shared_ptr<const nlohmann::json> shared;
    const auto base = doc.is_object() ? doc.find("base") : doc.end();
    if (base != doc.end() && base->is_string()) {
        shared = ResolveVariant(path, doc);
        if (!shared) return nullptr;
    } else {
        shared = std::make_shared<const nlohmann::json>(std::move(doc));
    }
    cache[path] = shared;  // the map may have grown while the base loaded: `cache` still names it
    return shared;
}

std::shared_ptr<const PrefabAsset> Resources::LoadPrefab(const std::string& path) {
    auto& cache = State().prefabs;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const auto doc = LoadJson(path);
    if (!doc) return nullptr;
    // The prefab shares the document held in the JSON cache rather than copying it. FromJson logs
    // its own failure, so null is passed on silently.
    std::shared_ptr<const PrefabAsset> prefab = PrefabAsset::FromJson(doc, path);
    if (prefab) cache[path] = prefab;
    return prefab;
}

std::shared_ptr<const ModelAsset> Resources::LoadModel(const std::string& path) {
    auto& cache = State().models;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<const ModelAsset> model;
    if (const std::optional<std::string> bytes = LoadText(path)) {
        std::string why;
        model = ModelAsset::FromGlb(*bytes, &why);
        if (!model) Log::Errorf("Damaged model \"{}\": {}; it is not drawn", path, why);
    } else {
        Log::Errorf("Missing model \"{}\"; it is not drawn", path);
    }
    cache.emplace(path, model);
    return model;
}

void Resources::ClearCache() {
    State().json.clear();
    State().prefabs.clear();
    State().models.clear();
}

}  // namespace engine
