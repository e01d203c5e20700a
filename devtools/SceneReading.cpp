/*
 * Turns what a scene node shows into plain values: its label as a string, and a string that is
 * wholly a number as an int.
 */
#include "devtools/SceneReading.h"

#include <charconv>

#include "engine/gfx/WorldText.h"
#include "engine/ui/Text.h"

namespace devtools {

std::string SceneReading::Label(const engine::Node* node) {
    if (!node || !node->ActiveInHierarchy()) return {};
    if (const auto* label = node->GetComponent<engine::WorldText>()) return label->text;
    if (const auto* text = node->GetComponent<engine::Text>()) return text->text;
    return {};
}

std::optional<int> SceneReading::Number(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [last, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used up, so "12a", " 12", "+12" and values too large for int give
    // nothing.
    if (text.empty() || ec != std::errc() || last != end) return std::nullopt;
    return value;
}

}  // namespace devtools
