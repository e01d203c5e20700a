#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "support/CocoaloopRun.h"

namespace testing_support {

/// One scene of the look-book (tests/data/shots/scenes.json): a seeded save, a script that
/// plays up to the moment to look at, the screen sizes it is photographed at and the layout
/// rules it is held to.
struct LookBookScene {
    std::string name;
    nlohmann::json save;                   ///< {"base", "world", "gold", "values"}
    std::vector<std::string> scriptLines;  ///< the script, cut and extended as the entry says
    std::vector<std::string> sizes;        ///< "WxH" of the desktop shots
    std::string browserSize;               ///< "WxH" of the browser shot, or "" for none
    std::vector<std::string> checks;       ///< rules beyond those every scene is held to
};

/// A layout rule some scenes fail today, waiting for the work that mends it.
struct PendingRule {
    std::string rule;
    std::vector<std::string> scenes;
    std::string reason;
};

/// The whole look-book: its scenes and what its layout rules need to know of the game.
struct LookBook {
    std::vector<LookBookScene> scenes;
    std::vector<std::string> padBehaviours;  ///< behaviours that make a trigger a pad
    /// Pads that buy the part they lie in and go once it is bought: a "PlayerPos" of that part
    /// may lie on them.
    std::vector<std::string> purchasePads;
    std::vector<std::string> hudWidgets;  ///< interface paths held to be HUD controls besides buttons
    /// Windows that stand over the world: a world label under one is covered, not crossed.
    std::vector<std::string> windows;
    std::vector<PendingRule> pending;
    /// The reason `rule` is pending for `scene`, or "" when it is held now.
    std::string PendingReason(const std::string& scene, const std::string& rule) const;
};

/// Reads the look-book from the test data; an unreadable or malformed file fails the test
/// that asked and gives an empty book.
LookBook ReadLookBook();

/// The dumps of one played scene.
struct SceneRun {
    ProgramRun program;
    nlohmann::json ui;
    nlohmann::json scene;
    float width = 0.0f;
    float height = 0.0f;
};

/// Writes the scene's seeded save to `save` (a new file) and its script to `script`.
void PrepareScene(const LookBookScene& scene, const std::filesystem::path& save,
                  const std::filesystem::path& script);

/// Plays `scene` headless at `size` in a save of its own inside `folder` and reads back its
/// interface and scene dumps. `screenshot` (when not empty) runs it offscreen and keeps the
/// last frame there.
SceneRun PlayScene(const LookBookScene& scene, const TempFolder& folder, const std::string& size,
                   const std::string& screenshot = "");

}  // namespace testing_support
