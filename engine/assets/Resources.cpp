#include "engine/assets/Resources.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "engine/assets/JsonParser.h"
#include "engine/assets/PrefabAsset.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct ResourceState {
    std::string root = COCOA_ASSET_DIR;
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> json;
    std::unordered_map<std::string, std::shared_ptr<const PrefabAsset>> prefabs;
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

}  // namespace

void Resources::SetRoot(std::string folder) {
    State().root = std::move(folder);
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
    nlohmann::json doc = JsonParser::Parse(*text);
    if (doc.is_discarded()) {
        Log::Errorf("Malformed JSON in asset \"{}\"", path);
        return nullptr;
    }
    auto shared = std::make_shared<const nlohmann::json>(std::move(doc));
    cache[path] = shared;
    return shared;
}

std::shared_ptr<const PrefabAsset> Resources::LoadPrefab(const std::string& path) {
    auto& cache = State().prefabs;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const auto doc = LoadJson(path);
    if (!doc) return nullptr;
    std::shared_ptr<const PrefabAsset> prefab = PrefabAsset::FromJson(doc, path);
    if (prefab) cache[path] = prefab;
    return prefab;
}

void Resources::ClearCache() {
    State().json.clear();
    State().prefabs.clear();
}

}  // namespace engine
