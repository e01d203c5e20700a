#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hud/PriceTag.h"

class BattleWindow;

/// Page 0 of the HUD's staff panel: the player's two upgrade bars, capacity ("power") and
/// walking speed. Each bar shows its level, its effect and its price, and offers an upgrade for
/// gold, an upgrade for a rewarded ad (shown only right after a paid upgrade that left the
/// player short of the next price) or the level-max marker. The levels, prices and effects are
/// PlayerMgr's; this page only shows them and buys. Lives on "employUI/List_player" and is
/// driven by the BattleWindow that hosts it.
class PlayerUpgradePanel : public engine::Behaviour {
public:
    engine::Handle<engine::Button> PlayerPower;        ///< capacity: upgrade for gold
    engine::Handle<engine::Node> PlayerPowerMax;       ///< capacity: level-max marker
    engine::Handle<engine::Button> PlayerPowerAD;      ///< capacity: upgrade for a rewarded ad
    engine::Handle<engine::Text> PlayerPowerLvTxt;     ///< capacity: "LEVEL n" on the upgrade button
    engine::Handle<engine::Text> PlayerPowerEm;        ///< capacity: "Capacity:\n<items>"
    engine::Handle<engine::Text> PlayerPowerMoneyTxt;  ///< capacity: price on the upgrade button
    engine::Handle<engine::Button> PlayerSpeed;        ///< speed: upgrade for gold
    engine::Handle<engine::Node> PlayerSpeedMax;       ///< speed: level-max marker
    engine::Handle<engine::Button> PlayerSpeedAD;      ///< speed: upgrade for a rewarded ad
    engine::Handle<engine::Text> PlayerSpeedLvTxt;     ///< speed: "LEVEL n"
    engine::Handle<engine::Text> PlayerSpeedEm;        ///< speed: "Speed:\n<percent>%"
    engine::Handle<engine::Text> PlayerSpeedMoneyTxt;  ///< speed: price

    /// Rewarded-ad placements of the two bars.
    static constexpr const char* PowerPlacement = "PowerFree";
    static constexpr const char* SpeedPlacement = "SpeedFree";

    /// Finds the bars' controls below this page's node; `host` shows the not-enough-gold tip.
    void InitCtrl(BattleWindow* host);
    /// Wires the four buttons (once), in the order capacity, capacity ad, speed, speed ad.
    void InitMsg();
    /// Refreshes both bars from PlayerMgr; hides both ad buttons.
    void ReSetPlayerUI();
    /// Greys the upgrade buttons the gold does not cover and brightens the others.
    void ShowAffordable();

    /// Button actions.
    void OnPowerClick();
    void OnPowerADClick();
    void OnSpeedClick();
    void OnSpeedADClick();

private:
    engine::Handle<BattleWindow> host_;
    PriceTag powerTag_;
    PriceTag speedTag_;
    bool wired_ = false;
};
