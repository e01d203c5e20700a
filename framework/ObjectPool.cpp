/*
 * Hands out scene objects by asset name, reusing idle ones before it copies a template. GetGO
 * names each object it hands out and Recycle files it under its current node name, so an object
 * renamed in between is not found again under its asset. The lists hold handles, not ownership, so
 * an idle object may be destroyed elsewhere.
 */
#include "framework/ObjectPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

void ObjectPool::Init() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) {
        engine::Log::Error("ObjectPool: no scene for the pool root");
        return;
    }
    poolTrans = scene->CreateNode("Pool");
}

engine::Node* ObjectPool::GetGO(const std::string& path, const std::string& assetName,
                                engine::Node* parentTrans, bool isResetPos) {
    const std::string& key = assetName;
    const std::string name = key + "(Clone)";
    engine::Node* go = nullptr;
    if (auto it = poolDic.find(name); it != poolDic.end()) {
        // Idle objects destroyed with their parent meanwhile are skipped.
        while (!go && !it->second.empty()) {
            go = it->second.front().Get();
            it->second.pop_front();
            if (go && go->IsDestroying()) go = nullptr;
        }
        // With a null parent a reused object stays where it was parked.
        if (go && parentTrans) go->SetParent(parentTrans, true);
    }
    if (!go) {
        PrefabRef asset;
        // The key leaves out the folder: equal asset names from two folders share the first
        // template loaded and the same idle list.
        if (auto t = GODic.find(key); t != GODic.end()) {
            asset = t->second;
        } else {
            asset = LocalAssetMgr::Instance().Load_Prefab(path.empty() ? key : path + "/" + key);
            if (!asset) return nullptr;
            GODic[key] = asset;
        }
        go = LocalAssetMgr::Instantiate(asset, parentTrans);
        if (!go) return nullptr;
    }
    // A new copy needs this name too, as Recycle uses it for the key: "Coin" is filed and looked
    // up as "Coin(Clone)".
    go->SetName(name);
    if (isResetPos) {
        go->SetLocalPosition(glm::vec3(0.0f));
        go->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    go->SetActive(true);
    return go;
}

engine::Node* ObjectPool::Recycle(engine::Node* o, bool isResetParent) {
    if (!o) return nullptr;
    auto& idle = poolDic[o->Name()];
    // Recycled twice (a timer and its owner both giving it back): listed once, or two users
    // would later be handed the same object.
    if (std::none_of(idle.begin(), idle.end(), [o](const auto& h) { return h.Get() == o; }))
        idle.emplace_back(o);
    if (isResetParent && GetTrans()) o->SetParent(GetTrans(), true);
    o->SetActive(false);
    return o;
}

void ObjectPool::Clear() {
    // The pool root is kept, so objects can be recycled under it again without another Init.
    allPoolDic.clear();
    poolDic.clear();
    GODic.clear();
}
