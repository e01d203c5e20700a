/*
 * Expands a prefab's description into a detached tree of nodes, loading the prefabs it refers to
 * on the way. BuildAsset, BuildNode and BuildReference call each other recursively and share a
 * stack of the paths being expanded, which is how a cycle is noticed. Instantiate finds the parent
 * first, builds the whole tree, and attaches it as the last step.
 */
#include "engine/assets/Prefab.h"

#include <algorithm>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

class Builder {
public:
    std::unique_ptr<Node> BuildAsset(const PrefabAsset& asset) {
        // Pushed before the nodes are built, so a reference back to this asset at any depth finds
        // it on the stack. The pop afterwards lets two siblings refer to the same prefab without
        // it counting as a cycle.
        stack_.push_back(asset.Path());
        auto node = BuildNode(asset.Root(), asset.Path());
        stack_.pop_back();
        return node;
    }

private:
    // Null only when a referenced prefab cannot be built; the caller skips that child.
    std::unique_ptr<Node> BuildNode(const PrefabNode& desc, const std::string& owner) {
        std::unique_ptr<Node> node;
        if (!desc.prefab.empty()) {
            // The result is the referenced prefab's own root, not a wrapper around it, so the
            // fields below are set over its values. If A refers to B and B's root refers to C, C's
            // fields are set first, then B's, then A's: the outermost wins.
            node = BuildReference(desc.prefab, owner);
            if (!node) return nullptr;
        } else {
            node = std::make_unique<Node>(desc.name.value_or("Node"));
        }
        if (desc.name) node->SetName(*desc.name);
        if (desc.position) node->SetLocalPosition(*desc.position);
        if (desc.rotation) node->SetLocalEulerAngles(*desc.rotation);
        if (desc.scale) node->SetLocalScale(*desc.scale);
        if (desc.active) node->SetActive(*desc.active);
        if (desc.tag) node->tag = *desc.tag;
        if (desc.layer) node->layer = *desc.layer;
        for (const PrefabComponent& c : desc.components)
            ComponentRegistry::Instance().Create(c.type, *node, *c.params);  // an unknown type logs itself
        // A child that cannot be built is left out; its siblings are still built.
        for (const PrefabNode& child : desc.children)
            if (auto built = BuildNode(child, owner)) node->AddChild(std::move(built));
        return node;
    }

    std::unique_ptr<Node> BuildReference(const std::string& path, const std::string& owner) {
        // The outermost asset counts too, so at most 32 prefabs are open at once. Paths are
        // compared as text; a cycle that spells one path in several ways is still ended by the
        // depth limit.
        if (std::find(stack_.begin(), stack_.end(), path) != stack_.end() ||
            static_cast<int>(stack_.size()) >= Prefab::MaxDepth) {
            std::string chain;
            for (const auto& p : stack_) chain += p + " -> ";
            Log::Errorf("Prefab reference cycle: {}{}; the reference is skipped", chain, path);
            return nullptr;
        }
        // Holding this pointer keeps the asset, and the document its component parameters point
        // into, alive until BuildAsset returns, even if the cache is cleared meanwhile.
        const auto asset = Resources::LoadPrefab(path);
        if (!asset) {
            Log::Errorf("Prefab \"{}\" refers to missing prefab \"{}\"; skipped", owner, path);
            return nullptr;
        }
        return BuildAsset(*asset);
    }

    std::vector<std::string> stack_;  // prefab paths being expanded, outermost first
};

}  // namespace

std::unique_ptr<Node> Prefab::Build(const PrefabAsset& asset) {
    return Builder().BuildAsset(asset);
}

Node* Prefab::Instantiate(const PrefabAsset& asset, Node* parent) {
    if (!parent) {
        Scene* scene = Scene::Current();
        if (!scene) {
            Log::Errorf("Cannot instantiate prefab \"{}\": no parent and no current scene", asset.Path());
            return nullptr;
        }
        parent = &scene->Root();
    }
    std::unique_ptr<Node> tree = Build(asset);
    if (!tree) return nullptr;  // the root itself was a reference that could not be built
    return parent->AddChild(std::move(tree));
}

Node* Prefab::Instantiate(const std::string& path, Node* parent) {
    const auto asset = Resources::LoadPrefab(path);
    if (!asset) {
        Log::Errorf("Cannot instantiate missing prefab \"{}\"", path);
        return nullptr;
    }
    return Instantiate(*asset, parent);
}

}  // namespace engine
