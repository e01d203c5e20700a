#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

/// Small scene helpers shared by the factory's behaviours.
namespace FactoryUtil {

/// Shows or hides the node behind `n` (nothing when it is gone).
void Show(const engine::Handle<engine::Node>& n, bool active);
/// Shows entry `index` of `list` and hides the others (an index outside the list hides all).
void ShowOnly(const std::vector<engine::Handle<engine::Node>>& list, int index);
/// The node at `path` below `from`; logs `owner` and the path when either is missing.
engine::Node* Find(const engine::Node* from, std::string_view path, std::string_view owner);
/// The `n`-th ancestor of `node` (1 = parent), or null.
engine::Node* Ancestor(const engine::Node* node, int n);
/// A node name read as a decimal number in [min, max]; nothing (logged for `owner`) otherwise.
std::optional<int> NameNumber(const engine::Node* node, int min, int max, std::string_view owner);

}  // namespace FactoryUtil
