#pragma once
#include <optional>
#include <string>

#include "engine/core/Node.h"

namespace devtools {

/// Reading the scene as a player reads the screen: labels and what is on show. No writes.
struct SceneReading {
    /// The text of the world label or interface text on `node`; empty when it is missing,
    /// hidden or has no text.
    static std::string Label(const engine::Node* node);
    /// A whole number written as plain digits (an optional minus), or nothing.
    static std::optional<int> Number(const std::string& text);
    /// Calls `f` on every active node below `node`, depth first; hidden branches are skipped.
    template <typename F>
    static void ForEachActive(engine::Node& node, F&& f) {
        for (const auto& child : node.Children()) {
            if (!child->ActiveInHierarchy()) continue;
            f(*child);
            ForEachActive(*child, f);
        }
    }
};

}  // namespace devtools
