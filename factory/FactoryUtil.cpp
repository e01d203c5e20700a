/*
 * Null-tolerant helpers for walking the scene tree: a failed lookup yields null or an empty
 * optional, and Find and NameNumber also log the caller's name, so callers can chain them and test
 * the final result.
 */
#include "factory/FactoryUtil.h"

#include <charconv>

#include "engine/core/Log.h"

namespace FactoryUtil {

void Show(const engine::Handle<engine::Node>& n, bool active) {
    if (engine::Node* node = n.Get()) node->SetActive(active);
}

void ShowOnly(const std::vector<engine::Handle<engine::Node>>& list, int index) {
    for (size_t i = 0; i < list.size(); ++i) Show(list[i], static_cast<int>(i) == index);
}

engine::Node* Find(const engine::Node* from, std::string_view path, std::string_view owner) {
    if (!from) {
        engine::Log::Warningf("{}: no node to find \"{}\" under", owner, path);
        return nullptr;
    }
    engine::Node* n = from->Find(path);
    if (!n) engine::Log::Warningf("{}: {} has no \"{}\"", owner, from->Path(), path);
    return n;
}

// The parent is already taken before the loop, so n = 3 climbs two more steps. Running out of
// parents ends the climb with null.
engine::Node* Ancestor(const engine::Node* node, int n) {
    engine::Node* at = node ? node->Parent() : nullptr;
    for (int i = 1; i < n && at; ++i) at = at->Parent();
    return at;
}

std::optional<int> NameNumber(const engine::Node* node, int min, int max, std::string_view owner) {
    if (!node) {
        engine::Log::Warningf("{}: no ancestor to read a number from", owner);
        return std::nullopt;
    }
    const std::string& name = node->Name();
    int value = 0;
    const auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
    // The whole name must be consumed: "3" passes, while "3a", "+3", an empty name and a number
    // too large for int are rejected.
    if (ec != std::errc() || ptr != name.data() + name.size() || value < min || value > max) {
        engine::Log::Warningf("{}: node name \"{}\" ({}) is not a number in {}..{}", owner, name,
                              node->Path(), min, max);
        return std::nullopt;
    }
    return value;
}

}  // namespace FactoryUtil
