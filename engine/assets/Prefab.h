#pragma once
#include <memory>
#include <string>

#include "engine/assets/PrefabAsset.h"
#include "engine/core/Node.h"

namespace engine {

/// Turns prefab assets into node trees. The tree is built detached and attached last, so every
/// behaviour wakes only once the whole tree (nested prefabs included) exists: Awake may look up
/// any child path.
class Prefab {
public:
    /// Nested references deeper than this are treated like a cycle.
    static constexpr int MaxDepth = 32;

    /// Builds the tree of `asset` and attaches it as the last child of `parent` (null: the
    /// current scene's root), keeping its local placement. Null when there is nowhere to put it.
    static Node* Instantiate(const PrefabAsset& asset, Node* parent = nullptr);
    /// Loads the prefab at a resource path and instantiates it; logs and returns null when the
    /// asset is missing.
    static Node* Instantiate(const std::string& path, Node* parent = nullptr);
    /// Builds the tree of `asset` without attaching it: nothing in it has woken yet. Null only
    /// when the root itself refers to a prefab that cannot be built.
    static std::unique_ptr<Node> Build(const PrefabAsset& asset);
};

}  // namespace engine
