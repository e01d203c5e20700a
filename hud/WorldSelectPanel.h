#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "hud/PriceTag.h"

/// The world selection panel of the HUD: the map button opens it, each world has an option
/// (selected marker while it is played, a select button otherwise) and the second world is
/// unlocked once for `NextWorldPrice` gold. Lives on the HUD's root node; the HUD calls
/// InitCtrl, InitMsg and SetWorldUI at its own steps. The switch itself is LevelMgr's.
class WorldSelectPanel : public engine::Behaviour {
public:
    /// Key of the second world's unlock (shared by all worlds).
    static constexpr const char* ISNEXTWORLD = "ISNEXTWORLD";
    /// Gold the unlock costs, from the balance of the world being played.
    static constexpr int NextWorldPrice = 100000;

    engine::Handle<engine::Button> btnMap;         ///< "MapBtn": opens the panel
    engine::Handle<engine::Node> WorldUI;          ///< "WorldUI": the panel
    engine::Handle<engine::Button> btnWorldClose;  ///< closes the panel
    engine::Handle<engine::Button> btnNextWorld;   ///< unlocks the second world
    /// Select button per world, index = world number.
    std::vector<engine::Handle<engine::Button>> btnGoWorld;
    /// Selected marker per world, index = world number.
    std::vector<engine::Handle<engine::Node>> btnSelectWorld;

    /// Loads the unlock and finds the controls below the HUD's root `root`.
    void InitCtrl(engine::Node* root);
    /// Wires the buttons once: map, close, each select button, unlock.
    void InitMsg();
    /// Shows per option the selected marker of the world played, the select button of a world
    /// that can be reached, and the unlock button while the second world is locked.
    void SetWorldUI();

    bool IsNextWorld() const { return m_IsNextWorld; }
    /// Stores the unlock and saves it.
    void IsNextWorld(bool value);
    /// Whether the panel is shown.
    bool IsShown() const;
    /// Greys the unlock button while the gold does not cover it.
    void ShowAffordable();

    void OnMap();
    void OnWorldClose();
    /// Select button of world `i`: travel there (world 1 only once unlocked).
    void OnGoWorld(int i);
    /// Unlock button: pays NextWorldPrice, or shows the not-enough-gold tip.
    void OnNextWorld();

private:
    PriceTag unlockTag_;
    bool m_IsNextWorld = false;
    bool wired_ = false;
};
