/*
 * Turns short asset names into resource paths by adding a fixed folder prefix and loads them
 * synchronously through the engine. The prefab loaders share one path-based loader and differ in
 * prefix and log text; a failed load comes back as an empty reference, which Instantiate accepts
 * and turns into null.
 */
#include "framework/LocalAssetMgr.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

void LocalAssetMgr::Load_RefData(const std::string& name,
                                 const std::function<void(const std::string* text)>& callback) {
    const std::string path = "refdata/" + name;
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) engine::Log::Error("Failed Load_RefData from " + path);
    // The callback runs before this method returns and its pointer refers to a local string, so a
    // receiver that needs the text later must copy it.
    if (callback) callback(text ? &*text : nullptr);
}

PrefabRef LocalAssetMgr::LoadPrefabAt(const std::string& path) {
    return engine::Resources::LoadPrefab(path);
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
    if (!asset) return nullptr;
    return engine::Prefab::Instantiate(*asset, parent);
}
