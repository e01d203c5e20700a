#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/LookBook.h"

namespace testing_support {

/// A trigger's or body's outline on the ground (world x, z): a circle or a convex polygon.
struct GroundShape {
    std::vector<glm::vec2> corners;  ///< empty for a circle
    glm::vec2 center{0.0f};
    float radius = 0.0f;
    /// The outline of a scene dump's "collider" entry.
    static GroundShape FromDump(const nlohmann::json& collider);
};

/// The gap between two outlines (0 when they touch or overlap).
float GroundGap(const GroundShape& a, const GroundShape& b);

/// The layout rules of the look-book, each a list of what breaks it in one played scene (empty:
/// held). Screen rules read the interface dump's rects and glyph rects and the scene dump's
/// world labels; ground rules read the scene dump's trigger outlines.
namespace layout_rules {

/// Rule names, as the look-book's pending list spells them.
inline constexpr const char* TextInside = "textInside";
inline constexpr const char* ClearOfHud = "clearOfHud";
inline constexpr const char* TextSize = "textSize";
inline constexpr const char* PadsApart = "padsApart";
inline constexpr const char* PlayerPosClear = "playerPosClear";
inline constexpr const char* PlayerVisible = "playerVisible";

/// The smallest text a 540x960 screen may show, pixels.
inline constexpr float SmallestText = 12.0f;
/// How much a mesh between the camera and the player may still show (its alpha) for the
/// player to count as seen.
inline constexpr float MostOpaqueCover = 0.5f;

/// No HUD text or world label is cut by the screen's edge.
std::vector<std::string> TextInsideScreen(const SceneRun& run);
/// No world label lies under a HUD control, and no HUD text under a control drawn over it.
std::vector<std::string> ClearOfHudControls(const SceneRun& run, const LookBook& book);
/// No text on screen is smaller than SmallestText (measured at 540x960).
std::vector<std::string> TextLargeEnough(const SceneRun& run);
/// No spot lets the player's body touch two pads that are on now.
std::vector<std::string> PadsKeptApart(const SceneRun& run, const LookBook& book);
/// No "PlayerPos" (where a purchase puts the player) lets the body touch a pad, on or not.
std::vector<std::string> PlayerPosClearOfPads(const SceneRun& run, const LookBook& book);
/// Every mesh between the camera and the player is faded.
std::vector<std::string> PlayerInSight(const SceneRun& run);

}  // namespace layout_rules
}  // namespace testing_support
