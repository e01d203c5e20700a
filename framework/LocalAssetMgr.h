#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Node.h"
#include "framework/Singleton.h"

namespace engine {
class PrefabAsset;
}

/// A loaded object template.
using PrefabRef = std::shared_ptr<const engine::PrefabAsset>;

/// Synchronous asset loading by the game's resource paths. A failure logs the game's message
/// and gives nothing.
class LocalAssetMgr : public Singleton<LocalAssetMgr> {
public:
    /// Text of "refdata/" + name, handed to `callback` (null text when it cannot be loaded).
    void Load_RefData(const std::string& name, const std::function<void(const std::string* text)>& callback);
    /// Window template "ui/Win_" + name.
    PrefabRef Load_UI(const std::string& name);
    /// Object template "Prefab/" + name.
    PrefabRef Load_Prefab(const std::string& name);
    /// Shared interface piece "Prefab/ui/" + name.
    PrefabRef Load_UIPrefab(const std::string& name);
    /// A new copy of `asset` under `parent` with the template's local placement; null on failure.
    static engine::Node* Instantiate(const PrefabRef& asset, engine::Node* parent);

private:
    static PrefabRef LoadPrefabAt(const std::string& path);
};
