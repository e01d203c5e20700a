#pragma once

/// The guide arrow's step conditions, read across the garden, the factory and the market. The
/// guide (player/ArrowMgr) may not see those folders, and they reach each other only where one
/// calls into another, so the conditions live in the HUD, the first folder above the guide that
/// reads them all; the game's composition hands them to the guide.
class GuideSteps {
public:
    /// Whether the condition to pass on from step `reached` (0..4) holds now:
    /// 0 a tree is bought and the first tree's box holds cocoa; 1 a hall is open and the first
    /// hall holds cocoa; 2 a line is open and the player carries chocolate; 3 milk chocolate is
    /// on sale and the first shelf holds an item; 4 a counter is bought and the first counter
    /// has taken its first payment. Any other step never passes.
    static bool Passed(int reached);
    /// Hands the conditions to the current game object's `ArrowMgr`.
    static void Install();
};
