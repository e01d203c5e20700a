#pragma once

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
