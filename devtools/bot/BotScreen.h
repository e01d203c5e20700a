#pragma once
#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace devtools {

/// What the bot reads off the screen: the HUD's counters and buttons, the windows open, an
/// upgrade pad's panel, the player's character. Node paths name the HUD's controls, so a new
/// layout of the HUD does not mislead it. Nothing here writes.
class BotScreen {
public:
    /// The HUD window, and the controls the bot taps or reads under it.
    static const std::string Hud;
    static const std::string MapButton;
    static const std::string
        WorldOption;  ///< the map's second world, "btn_unlockEnough" and "btn_select" under it
    static const std::string FlyButton;
    static const std::string StaffButton;
    static const std::string StaffPanel;
    /// Kinds of chocolate the HUD counts on the player's back ("SourceRoot/chocolate1" to 5).
    static constexpr int ChocolateKinds = 5;

    /// The player's body is on this layer (workers on 7).
    static constexpr int PlayerLayer = 11;

    /// The gold the HUD's counter shows (while coins fly to it, less than the balance).
    static int Gold(engine::Scene& scene);
    /// The world on show, 0 or 1 (by the HUD's row of counters).
    static int World(engine::Scene& scene);
    /// The HUD's dark cover is up: a world switch is under way.
    static bool Covered(engine::Scene& scene);
    /// The player's character in the scene, or null (before the world is built). A search of
    /// the player's root: keep the handle.
    static engine::Node* FindPlayer(engine::Scene& scene);
    /// Cocoa carried, as the HUD shows it (0 when hidden).
    static int Carried(engine::Scene& scene);
    /// Chocolate of kind `kind` (1..5) carried, as the HUD shows it.
    static int ChocolateCarried(engine::Scene& scene, int kind);
    /// Chocolate carried, every kind together.
    static int ChocolateCarried(engine::Scene& scene);
    /// A window open under any interface root, or null.
    static engine::Node* OpenWindow(engine::Scene& scene, const char* name);
    /// A window that plays an ad is open.
    static bool AdShowing(engine::Scene& scene);
    /// Whether the HUD control at `path` is on show.
    static bool Shown(engine::Scene& scene, const std::string& path);
    /// The path of the HUD's row of counters on show ("SourceRoot/" in world 0), with the
    /// window's path before it.
    static std::string CounterRow(engine::Scene& scene);

    /// The upgrade panel of the pad the player stands on, as shown.
    struct UpgradePanel {
        bool shown = false;
        bool atMax = false;
        std::string level;
        std::optional<int> price;
    };
    /// The panel shown nearest to the pad at `pad` (neighbouring pads may show theirs too).
    static UpgradePanel ReadUpgradePanel(engine::Scene& scene, glm::vec3 pad);

    /// The whole number a label shows (0 when it shows none).
    static int LabelNumber(const engine::Node* node);
    /// The number in a node name such as "3" or "row3"; 0 when there is none.
    static int NameNumber(const std::string& name);
    /// Distance on the ground plane (x, z).
    static float GroundDistance(glm::vec3 a, glm::vec3 b);
};

}  // namespace devtools
