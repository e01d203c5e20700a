/*
 * Shows for each world whether it is being played, can be travelled to or must first be bought,
 * and carries out the travel request and the purchase. InitCtrl must run before InitMsg, which
 * puts its listeners on the handles found there. SetWorldUI works out the buttons from LevelMgr's
 * level and the unlock flag, so it runs again on opening, after travel and after a purchase. The
 * flag lives in memory and in LocalSave, and its setter writes both.
 */
#include "hud/WorldSelectPanel.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "framework/EventMgr.h"
#include "framework/LevelMgr.h"
#include "framework/LocalSave.h"
#include "framework/SoundMgr.h"
#include "framework/Util.h"
#include "hud/BattleWindow.h"
#include "player/CurrencyMgr.h"

CL_REGISTER_COMPONENT(WorldSelectPanel);

namespace {

// Each path keeps its trailing slash because InitCtrl appends the button names directly.
constexpr const char* kOptionPaths[LevelMgr::WorldCount] = {"WorldUI/outline/BG/worldOption_1/Enable/",
                                                            "WorldUI/outline/BG/worldOption_2/Enable/"};

void Show(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}
void Show(const engine::Handle<engine::Node>& node, bool shown) {
    Show(node.Get(), shown);
}
void Show(const engine::Handle<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) b->GetNode()->SetActive(shown);
}

}  // namespace

void WorldSelectPanel::IsNextWorld(bool value) {
    m_IsNextWorld = value;
    LocalSave::SetBool(ISNEXTWORLD, value);
}

bool WorldSelectPanel::IsShown() const {
    const engine::Node* panel = WorldUI.Get();
    return panel && panel->ActiveSelf();
}

void WorldSelectPanel::InitCtrl(engine::Node* root) {
    // Without a saved entry the second world counts as locked.
    m_IsNextWorld = LocalSave::GetBool(ISNEXTWORLD, false);
    btnMap = Util::GetChildControl<engine::Button>(root, "MapBtn");
    WorldUI = Util::GetChildControl<engine::Node>(root, "WorldUI");
    btnWorldClose = Util::GetChildControl<engine::Button>(root, "WorldUI/outline/closeBtn");
    btnNextWorld = Util::GetChildControl<engine::Button>(
        root, "WorldUI/outline/BG/worldOption_2/Enable/btn_unlockEnough");
    // Emptied first, so that a repeated InitCtrl does not append a second set and break the match
    // between index and world number.
    btnGoWorld.clear();
    btnSelectWorld.clear();
    for (const char* option : kOptionPaths) {
        btnGoWorld.emplace_back(
            Util::GetChildControl<engine::Button>(root, std::string(option) + "btn_select"));
        btnSelectWorld.emplace_back(
            Util::GetChildControl<engine::Node>(root, std::string(option) + "btn_selected"));
    }
    unlockTag_ =
        PriceTag(btnNextWorld, Util::GetChildControl<engine::Text>(
                                   root, "WorldUI/outline/BG/worldOption_2/Enable/btn_unlockEnough/label"));
    // Missing controls are only reported; the later code tests each handle before using it.
    if (!btnMap || !WorldUI || !btnNextWorld)
        engine::Log::Warningf("WorldSelectPanel: {} lacks the map button or the world panel",
                              root ? root->Path() : std::string("(no root)"));
    Show(WorldUI, false);
    Show(btnMap, true);
}

void WorldSelectPanel::InitMsg() {
    // The buttons live inside the HUD, which is never destroyed before them: wired once.
    if (wired_) return;
    wired_ = true;
    if (engine::Button* b = btnMap.Get()) b->onClick.AddListener([this] { OnMap(); });
    if (engine::Button* b = btnWorldClose.Get()) b->onClick.AddListener([this] { OnWorldClose(); });
    for (size_t i = 0; i < btnGoWorld.size(); ++i)
        if (engine::Button* b = btnGoWorld[i].Get())
            b->onClick.AddListener([this, i] { OnGoWorld(static_cast<int>(i)); });
    if (engine::Button* b = btnNextWorld.Get()) b->onClick.AddListener([this] { OnNextWorld(); });
}

// Playing world 0 while locked, option 0 shows its marker and option 1 the unlock button. Once
// unlocked, option 1 shows its select button instead. Playing world 1, option 1 shows the marker,
// option 0 its select button, and no unlock is offered whatever the flag says.
void WorldSelectPanel::SetWorldUI() {
    const int w = LevelMgr::Instance().level();
    for (size_t i = 0; i < btnGoWorld.size(); ++i) {
        const bool played = static_cast<int>(i) == w;
        // A locked second world offers its unlock in place of the select button. A save that
        // plays the second world without its unlock still plays it, and the first world stays
        // reachable from anywhere.
        const bool reachable = i == 0 || m_IsNextWorld;
        Show(btnGoWorld[i], !played && reachable);
        if (i < btnSelectWorld.size()) Show(btnSelectWorld[i], played);
    }
    Show(btnNextWorld, !m_IsNextWorld && w != 1);
    ShowAffordable();
}

void WorldSelectPanel::ShowAffordable() {
    unlockTag_.Show(CurrencyMgr::Instance().Gold(), NextWorldPrice);
}

void WorldSelectPanel::OnMap() {
    // Brought up to date while still hidden, so the panel does not appear with old buttons.
    SetWorldUI();
    Show(WorldUI, true);
}

void WorldSelectPanel::OnWorldClose() {
    Show(WorldUI, false);
}

void WorldSelectPanel::OnGoWorld(int i) {
    // SetWorldUI already hides this button while the world is locked; the test also covers direct
    // calls, as the method is public.
    if (i == 1 && !m_IsNextWorld) {
        engine::Log::Warning("WorldSelectPanel: the second world is locked, its select button does nothing");
        return;
    }
    auto& levels = LevelMgr::Instance();
    // An index other than 0 or 1 requests no travel but still closes the panel.
    if (i == 1)
        levels.NextLeveL();
    else if (i == 0)
        levels.LastLevel();
    Show(WorldUI, false);
    SetWorldUI();
}

void WorldSelectPanel::OnNextWorld() {
    // A repeated press after the unlock ends here, so the price is not taken twice.
    if (m_IsNextWorld) return;
    auto& currency = CurrencyMgr::Instance();
    // Exactly 100000 gold is enough and leaves 0; with 99999 the tip appears and nothing changes.
    if (currency.Gold() < NextWorldPrice) {
        if (BattleWindow* hud = BattleWindow::Instance()) hud->TipAc(BattleWindow::TipNoGold);
        return;
    }
    // The unlock is saved before the gold is taken: a run cut short in between leaves the
    // world unlocked rather than the gold gone for nothing.
    IsNextWorld(true);
    currency.Gold(currency.Gold() - NextWorldPrice);
    Show(btnNextWorld, false);
    EventMgr::Instance().SetEvent("WorldUnLock", {{"WorldNumber", 1}});
    SoundMgr::Play("reward");
    // With the flag now set, this brings up the second world's select button where the unlock
    // stood and recolours the price for the reduced gold.
    SetWorldUI();
}
