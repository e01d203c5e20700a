#pragma once
#include <deque>
#include <map>
#include <string>

#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "framework/LocalAssetMgr.h"
#include "framework/Singleton.h"

/// Pooled scene objects keyed by asset name: idle copies are reused first in, first out;
/// each template is loaded once until `Clear`.
class ObjectPool : public Singleton<ObjectPool> {
public:
    /// Idle objects by object name (asset name + "(Clone)"), oldest first.
    std::map<std::string, std::deque<engine::Handle<engine::Node>>> poolDic;
    /// Loaded templates by asset name (without folder).
    std::map<std::string, PrefabRef> GODic;
    /// Reserved; only ever cleared.
    std::map<std::string, std::deque<engine::Handle<engine::Node>>> allPoolDic;
    /// The pool root, a node named "Pool".
    engine::Handle<engine::Node> poolTrans;

    /// Creates the pool root in the current scene.
    void Init();
    /// An object of `assetName` from folder `path` ("" for none) under `parentTrans`: a pooled
    /// one (keeping its world placement) or a new copy. Null when the asset cannot be loaded.
    engine::Node* GetGO(const std::string& path, const std::string& assetName, engine::Node* parentTrans,
                        bool isResetPos);
    engine::Node* Get(const std::string& assetName, engine::Node* parentTrans, bool isResetPos) {
        return GetGO("", assetName, parentTrans, isResetPos);
    }
    engine::Node* Get(const std::string& path, const std::string& assetName, bool isResetPos) {
        return GetGO(path, assetName, GetTrans(), isResetPos);
    }
    engine::Node* Get(const std::string& assetName, bool isResetPos) {
        return GetGO("", assetName, GetTrans(), isResetPos);
    }
    /// Puts `o` back (deactivated) under its name; `isResetParent` moves it under the pool root.
    engine::Node* Recycle(engine::Node* o, bool isResetParent);
    /// Forgets every idle object and template (destroys nothing).
    void Clear();
    /// The pool root.
    engine::Node* GetTrans() const { return poolTrans.Get(); }
    engine::Node* PoolTrans() const { return poolTrans.Get(); }
};
