#pragma once
#include <functional>
#include <string_view>

namespace engine {
class Node;
}
class ChocolateControl;

/// What a line's entry (container or corner) does with an item arriving on the distribution belt.
enum class LineRoute {
    /// Meant for a later unlocked line: on along the belt (spline 2n + 1).
    PassOn,
    /// The line takes it.
    Take,
    /// The line is locked: the item is discarded.
    Discard,
};

/// Routing at line `line` with `factoryLv` lines unlocked for an item meant for line `shuntNum`:
/// a line before the last unlocked one takes only its own items, the last unlocked line takes
/// whatever reaches it, a locked line discards.
inline LineRoute RouteAtLine(int line, int factoryLv, int shuntNum) {
    if (line < factoryLv) return shuntNum == line ? LineRoute::Take : LineRoute::PassOn;
    if (line == factoryLv) return LineRoute::Take;
    return LineRoute::Discard;
}

/// The line number of a line's entry behaviour on `entry`: the name of its great-grandparent
/// (the line node), 1..5; 0 (logged for `owner`) when the name is no line number.
int LineEntryNumber(const engine::Node* entry, std::string_view owner);

/// A body entering line `line`'s entry: an item ("chocolate" with its `ChocolateControl`) is
/// passed on along the belt, discarded or handed to `take`, by `RouteAtLine` with the factory's
/// level; `shunt` tells whether it was meant for this line. Anything else, or line 0, is ignored.
void RouteArrival(engine::Node& body, int line, bool& shunt,
                  const std::function<void(ChocolateControl&)>& take);
