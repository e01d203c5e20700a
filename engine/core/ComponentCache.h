#pragma once
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

namespace engine {

/// Node::GetComponent<T> for callers that ask for the same node's component every frame: the
/// answer is kept and looked up again only when it can have changed (another node, the
/// component gone or being destroyed). The first live T of a node stays the first until it
/// goes, since behaviours are only ever appended, so the kept answer is always the lookup's.
/// A node without one is asked again each time (a T may be added later).
template <typename T>
class ComponentCache {
public:
    /// The first live T on `node` (null for a null node or a node without one).
    T* Get(Node* node) {
        if (node == node_) {
            T* kept = component_.Get();
            if (kept && !kept->IsDestroying()) return kept;
        }
        node_ = node;
        T* found = node ? node->GetComponent<T>() : nullptr;
        component_ = Handle<T>(found);
        return found;
    }

private:
    Node* node_ = nullptr;  ///< compared only: a freed node's component is gone with it
    Handle<T> component_;
};

}  // namespace engine
