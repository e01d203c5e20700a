#include "framework/LocalAssetMgr.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace {

// Text assets straight from the asset folder until the engine's resource loader serves them.
std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(std::string(COCOA_ASSET_DIR) + "/" + path + ".txt", std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

void LocalAssetMgr::Load_RefData(const std::string& name,
                                 const std::function<void(const std::string* text)>& callback) {
    const std::string path = "refdata/" + name;
    const std::optional<std::string> text = ReadText(path);
    if (!text) engine::Log::Error("Failed Load_RefData from " + path);
    if (callback) callback(text ? &*text : nullptr);
}

PrefabRef LocalAssetMgr::LoadPrefabAt(const std::string& path) {
    (void)path;
    return nullptr;  // object templates arrive with the engine's prefab loader
}

PrefabRef LocalAssetMgr::Load_UI(const std::string& name) {
    const std::string path = "ui/Win_" + name;
    PrefabRef asset = LoadPrefabAt(path);
    if (!asset) engine::Log::Error("Failed UIPrb_Local from " + path);
    return asset;
}

PrefabRef LocalAssetMgr::Load_Prefab(const std::string& name) {
    const std::string path = "Prefab/" + name;
    PrefabRef asset = LoadPrefabAt(path);
    if (!asset) engine::Log::Error("Failed Load_UIPrefab from " + path);
    return asset;
}

PrefabRef LocalAssetMgr::Load_UIPrefab(const std::string& name) {
    const std::string path = "Prefab/ui/" + name;
    PrefabRef asset = LoadPrefabAt(path);
    if (!asset) engine::Log::Error("Failed Load_UIPrefab from " + path);
    return asset;
}

engine::Node* LocalAssetMgr::Instantiate(const PrefabRef& asset, engine::Node* parent) {
    (void)asset;
    (void)parent;
    return nullptr;
}
