#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchArea.h"
#include "framework/BaseWindowWrapper.h"
#include "framework/SendPayload.h"
#include "hud/BoostPanel.h"
#include "hud/FlyObjCdt.h"
#include "hud/ShadyCover.h"
#include "hud/StaffPanel.h"
#include "hud/WorldSelectPanel.h"

class FlyRewardPanel;
class GoldCounterView;
class PlayerUpgradePanel;

/// The in-game HUD, open for the whole game: the joystick area relayed to the player over the
/// bus, the counter row (gold, carried cocoa, carried chocolate by kind), the staff panel with
/// its tabs, the tip markers, the transition cover of a world switch and the debug button that
/// shows the log viewer. Controls are found by child path when the window is created. It hosts
/// and drives the world selection panel, and shows the world switch LevelMgr announces.
class BattleWindow : public BaseWindowWrapper<BattleWindow> {
public:
    /// Counter indices shared by the counter lists.
    static constexpr int GoldCounter = 0;
    static constexpr int CocoaCounter = 1;
    /// Counter of chocolate kind k (1..5) is FirstChocolateCounter + k - 1.
    static constexpr int FirstChocolateCounter = 2;
    static constexpr int ChocolateKinds = 5;
    /// Tip kinds.
    static constexpr int TipNoGold = 0;
    static constexpr int TipNoShelf = 1;

    engine::Handle<engine::TouchArea> imgCtrl;  ///< the joystick area
    engine::Handle<engine::Node> MouseControl;  ///< joystick graphic root, hidden at creation
    engine::Handle<engine::Node> In;            ///< joystick base: first child of MouseControl
    engine::Handle<engine::Node> Out;           ///< joystick knob: first child of In
    engine::Handle<engine::Node> SourceRoot;    ///< counter row of world 0
    std::vector<engine::Handle<engine::Node>> SourceObj;
    std::vector<engine::Handle<engine::Text>> SourceTxt;
    engine::Handle<engine::Node> SourceRoot1;  ///< counter row of world 1
    std::vector<engine::Handle<engine::Node>> SourceObj1;
    std::vector<engine::Handle<engine::Text>> SourceTxt1;
    /// Counter values by counter index; one entry per child of SourceRoot.
    std::vector<int32_t> SourceNum;
    engine::Handle<engine::Button> WorkerBtn;
    engine::Handle<engine::Node> WorkerStatus;  ///< the staff panel ("employUI")
    engine::Handle<engine::Button> WorkerStatusClose;
    std::vector<engine::Handle<engine::Button>> btnPage;  ///< tabs, in child order
    std::vector<engine::Handle<engine::Node>> UnSelect;   ///< per tab, its not-selected look
    std::vector<engine::Handle<engine::Node>> Select;     ///< per tab, its selected look
    std::vector<engine::Handle<engine::Node>> ListPage;   ///< pages: player, farmers, porters, sellers
    /// The transition cover; bool "Shady".
    engine::Handle<ShadyCover> AniNewWorld;
    engine::Handle<engine::Button> btnShady;    ///< blocks input during a transition; no action
    engine::Handle<engine::Button> button;      ///< debug button: shows the log viewer (only with --debug)
    engine::Handle<engine::Button> btnSetting;  ///< opens the settings window ("SettingBtn")
    /// The staff panel's page 0: the player's capacity and speed upgrades.
    engine::Handle<PlayerUpgradePanel> playerPanel;
    /// Per tip kind, the marker on screen now (empty when none).
    std::vector<engine::Handle<engine::Node>> tip{2};
    /// Pooled asset per tip kind (pool folder "Fx").
    std::vector<std::string> objName{"TipBG", "TipBG_Shelf"};
    /// Parent for the HUD's effects (coins flying to the gold counter, "+N"): drawn above the
    /// HUD's controls and the flying reward, below its pop-up panels and every modal window.
    engine::Handle<engine::Node> fxLayer;
    /// The world selection panel, on this window's root node.
    engine::Handle<WorldSelectPanel> worldPanel;

    /// The staff panel's worker pages (farmers, porters, sellers), on this window's root node.
    engine::Handle<StaffPanel> staffPanel;
    /// The gold counter's coins, count-up and punch, on this window's root node.
    engine::Handle<GoldCounterView> goldView;
    /// The speed-boost offers and countdowns, and the double-income panel.
    engine::Handle<BoostPanel> boostPanel;

    /// Open farmer slots (counted by the garden; not saved).
    int32_t LockFarmerNum() const;
    /// The flying reward crossing the screen now and then.
    engine::Handle<FlyRewardPanel> flyReward;
    /// The offer of the next flying reward.
    FlyObjCdt flyObjCdt = FlyObjCdt::Money;
    /// A flying-reward window is open: the flying reward's timers wait.
    bool isShow = false;

    /// Open porter and seller slots, kept by the staff panel (saved per world).
    int32_t LockPorterNum() const;
    void LockPorterNum(int32_t value);
    int32_t LockSellerNum() const;
    void LockSellerNum(int32_t value);

    /// Whether HUDs made from now on show the debug button (a developer's option; off for players).
    static void ShowDebugButton(bool shown) { debugButtonShown_ = shown; }

    void InitCtrl() override;
    /// Reports the start of play, tells PlayerMgr the HUD's size, refreshes the counters.
    void OnPreOpen() override;
    void OnOpen() override {}
    void OnPreClose() override {}
    void OnClose() override { BaseWindow::OnClose(); }
    void InitMsg() override;
    void ClearMsg() override;

    /// Per-frame step, after all other per-frame work (not during a world switch).
    void OnUpdate();
    /// The new world has been built: reload per-world state and refresh.
    void ReInit();
    /// A world switch begins: cover the screen and block input.
    void ShadyStart();
    /// The world switch is done: uncover.
    void ShadyEnd();
    /// The old world is torn down: the speed-boost offers are withdrawn.
    void ClearButton();
    /// Refreshes the counter row of the current world.
    void ResetUI();
    /// Refreshes every row of the staff pages.
    void ReSetEmployUI();
    /// Greys every price button the gold does not cover and brightens the others (on every
    /// change of the gold).
    void ShowAffordable();
    /// Shows tip kind `bh` unless its marker is on screen already.
    void TipAc(int bh);
    /// Whether the staff panel is shown.
    bool IsStaffPanelShown() const;

    // Bus handlers.
    void ChangeGold(const SendPayload<SendType::GoldChange>& p);
    void ChangeChocoaCarry(const SendPayload<SendType::ChocoaCarryChange>& p);
    void ChangeChocolateNum(const SendPayload<SendType::ChocolateNumChange>& p);

    // Joystick relay: each sends its bus message with the pointer's position.
    void OnPointDown(const engine::PointerEventData& e);
    void OnDrag(const engine::PointerEventData& e);
    void OnPointUp(const engine::PointerEventData& e);

private:
    void HandJoystickToPlayer();
    void OnWorkerBtn();
    void OnSettingBtn();
    void OnWorkerStatusClose();
    void OnPage(size_t i);
    void ShowPage(size_t i);
    void ShowLogViewer();
    void ReSetPlayerUI();
    void ClearTip(int bh);
    /// Refreshes one counter row; hidden counters leave no gap.
    void RefreshRow(const std::vector<engine::Handle<engine::Node>>& objs,
                    const std::vector<engine::Handle<engine::Text>>& txts);

    int downListener_ = 0, dragListener_ = 0, upListener_ = 0;
    /// What the game's managers announce to this HUD; dropped with it.
    std::vector<engine::Connection> connections_;
    /// The counter messages heard while the window is open.
    std::vector<engine::Connection> busListeners_;
    bool wired_ = false;
    static inline bool debugButtonShown_ = false;
};
