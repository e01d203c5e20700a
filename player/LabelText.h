#pragma once
#include <optional>
#include <string>

#include "engine/core/Node.h"

namespace engine {
class TweenHandle;
}

/// Reads and writes the text of a label node, whether it carries an interface text or a world
/// text, so that pad and counter code does not care which kind the asset uses.
class LabelText {
public:
    /// Sets the label's text; false (nothing changes) when the node has no text component.
    static bool Set(engine::Node* label, const std::string& text);
    /// The label's text, or nothing when the node has no text component.
    static std::optional<std::string> Get(const engine::Node* label);
    /// The number the label shows: its text parsed as a decimal integer, 0 when it is not one.
    static int Number(const engine::Node* label);
    /// Counts the label from the number it shows to `target` over `seconds` in integer steps.
    /// A count still running on the same label is replaced.
    static engine::TweenHandle CountTo(engine::Node* label, int target, float seconds);
};
