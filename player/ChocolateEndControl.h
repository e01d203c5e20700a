#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

/// A standing chocolate view (a stack slot, a table or shelf slot, a flying copy): one child
/// model per item code, of which exactly the one for `bh` is shown.
class ChocolateEndControl : public engine::Behaviour {
public:
    /// The item code shown.
    int bh = 0;
    /// The per-code models (the node's children, in order).
    std::vector<engine::Handle<engine::Node>> condition;

    void Awake() override;
    /// Remembers `code` and shows only child number `code`. The slot's own visibility is left
    /// alone. A code without a model hides every child (logged).
    void OnStart(int code);

private:
    void CollectModels();
};
