/*
 * Ties the in-game HUD together: it finds the window's controls, gives areas of it to panel
 * components and passes input and game events between them. InitCtrl has to run first, since it
 * fills the handles and connects the signals; InitMsg then adds the touch, bus and button
 * listeners, and ClearMsg drops the first two. Gold and carried goods arrive as bus messages, are
 * kept in SourceNum by counter index and drawn by ResetUI in the current world's row. After a
 * world switch, ReInit makes the panels read the new world.
 */
#include "hud/BattleWindow.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "factory/FactoryMgr.h"
#include "framework/AutoRecycleObj.h"
#include "framework/LevelMgr.h"
#include "framework/LocalSave.h"
#include "framework/ObjectPool.h"
#include "framework/Send.h"
#include "framework/Util.h"
#include "framework/WindowMgr.h"
#include "framework/WorldKey.h"
#include "garden/GardenMgr.h"
#include "hud/FlyRewardPanel.h"
#include "hud/GoldCounterView.h"
#include "hud/HudShow.h"
#include "hud/LogViewer.h"
#include "hud/PlayerUpgradePanel.h"
#include "hud/SettingWindow.h"
#include "market/MarketMgr.h"
#include "player/CurrencyMgr.h"
#include "player/PlayerMgr.h"
#include "sdkbundle/SDKBundle.h"

CL_REGISTER_COMPONENT(BattleWindow);

namespace {

/// Pool folder of the tip markers.
constexpr const char* kTipFolder = "Fx";
/// Space between two shown counters of a row, layout units.
constexpr float kCounterGap = 14.0f;

using hud_show::SetShown;

}  // namespace

// The slot counts live in the staff panel. Without a panel this getter and the ones below give 0,
// and the setters do nothing.
int32_t BattleWindow::LockFarmerNum() const {
    const StaffPanel* panel = staffPanel.Get();
    return panel ? panel->LockFarmerNum() : 0;
}

int32_t BattleWindow::LockPorterNum() const {
    const StaffPanel* panel = staffPanel.Get();
    return panel ? panel->LockPorterNum() : 0;
}

void BattleWindow::LockPorterNum(int32_t value) {
    if (StaffPanel* panel = staffPanel.Get()) panel->LockPorterNum(value);
}

int32_t BattleWindow::LockSellerNum() const {
    const StaffPanel* panel = staffPanel.Get();
    return panel ? panel->LockSellerNum() : 0;
}

void BattleWindow::LockSellerNum(int32_t value) {
    if (StaffPanel* panel = staffPanel.Get()) panel->LockSellerNum(value);
}

void BattleWindow::InitCtrl() {
    engine::Node* root = GetNode();
    // The HUD hears these for as long as it lives (a window made again connects anew).
    connections_.clear();
    // A counter bought opens one more seller slot in the staff panel.
    connections_.push_back(MarketMgr::Instance().SellerSlotOpened.Connect([this] {
        // The count goes up before the rows are redrawn, so the redraw already includes the new
        // slot. The porter handler further down keeps the same order.
        LockSellerNum(LockSellerNum() + 1);
        ReSetEmployUI();
    }));
    LevelMgr& levels = LevelMgr::Instance();
    // The four signals of a world switch put the cover up, clear the boost buttons, refresh the
    // panels and take the cover away.
    connections_.push_back(levels.SwitchStarted.Connect([this] { ShadyStart(); }));
    connections_.push_back(levels.WorldTornDown.Connect([this] { ClearButton(); }));
    connections_.push_back(levels.WorldBuilt.Connect([this] { ReInit(); }));
    connections_.push_back(levels.SwitchEnded.Connect([this] { ShadyEnd(); }));

    imgCtrl = Util::GetChildControl<engine::TouchArea>(root, "imgCtrl");
    MouseControl = Util::GetChildControl<engine::Node>(root, "MouseControl");
    if (engine::Node* mc = MouseControl.Get()) {
        mc->SetActive(false);
        // The joystick parts are found by nesting: In is the first child of MouseControl and Out
        // the first child of In.
        In = mc->Child(0);
        if (engine::Node* in = In.Get()) Out = in->Child(0);
    }
    // Has to follow the lookup above, because it passes on the three handles just filled.
    HandJoystickToPlayer();

    if (engine::Node* page = Util::GetChildControl<engine::Node>(root, "employUI/List_player")) {
        playerPanel = Util::AddMissingComponent<PlayerUpgradePanel>(page);
        playerPanel->InitCtrl(this);
    }

    SourceRoot = Util::GetChildControl<engine::Node>(root, "SourceRoot");
    SourceRoot1 = Util::GetChildControl<engine::Node>(root, "SourceRoot1");
    worldPanel = Util::AddMissingComponent<WorldSelectPanel>(root);
    worldPanel->InitCtrl(root);
    button = Util::GetChildControl<engine::Button>(root, "Button");
    SetShown(button, debugButtonShown_);
    btnSetting = Util::GetChildControl<engine::Button>(root, "SettingBtn");
    AniNewWorld = Util::GetChildControl<ShadyCover>(root, "shady");
    btnShady = Util::GetChildControl<engine::Button>(root, "btnShady");
    fxLayer = Util::GetChildControl<engine::Node>(root, "fxLayer");

    // SourceObj, SourceTxt and SourceNum are filled in step, so one index gives a counter's node,
    // label and value. The second row has no values of its own and reads SourceNum too, so its
    // children must stand in the same order as the first row's.
    SourceObj.clear();
    SourceTxt.clear();
    SourceNum.clear();
    SourceObj1.clear();
    SourceTxt1.clear();
    if (engine::Node* row = SourceRoot.Get())
        for (const auto& child : row->Children()) {
            SourceObj.emplace_back(child.get());
            SourceTxt.emplace_back(Util::GetChildControl<engine::Text>(child.get(), "num"));
            SourceNum.push_back(0);
        }
    if (engine::Node* row = SourceRoot1.Get())
        for (const auto& child : row->Children()) {
            SourceObj1.emplace_back(child.get());
            SourceTxt1.emplace_back(Util::GetChildControl<engine::Text>(child.get(), "num"));
        }
    if (SourceNum.size() < FirstChocolateCounter + ChocolateKinds)
        engine::Log::Warningf("BattleWindow: SourceRoot has {} counters, fewer than the 7 it shows",
                              SourceNum.size());
    // The bus reports later changes of gold, so the starting balance is read here.
    if (!SourceNum.empty()) SourceNum[GoldCounter] = CurrencyMgr::Instance().Gold();

    WorkerBtn = Util::GetChildControl<engine::Button>(root, "WorkerBtn");
    WorkerStatus = Util::GetChildControl<engine::Node>(root, "employUI");
    WorkerStatusClose = Util::GetChildControl<engine::Button>(root, "employUI/close");

    if (engine::Node* fly = Util::GetChildControl<engine::Node>(root, "FlyReward")) {
        flyReward = Util::AddMissingComponent<FlyRewardPanel>(fly);
        flyReward->InitCtrl(this);
    }

    btnPage.clear();
    UnSelect.clear();
    Select.clear();
    ListPage.clear();
    if (engine::Node* panel = WorkerStatus.Get())
        for (const auto& child : panel->Children()) {
            // Tabs and pages are told apart by name and paired by order: the first child with
            // "page" in its name opens the first one with "List". The test is case-sensitive, and
            // a name holding both words counts as a tab.
            const std::string& name = child->Name();
            if (name.find("page") != std::string::npos) {
                // Added even when the child has no button, so that the indexes of btnPage,
                // UnSelect and Select stay equal.
                btnPage.emplace_back(child->GetComponent<engine::Button>());
                UnSelect.emplace_back(child->Child(0));
                Select.emplace_back(child->Child(1));
            } else if (name.find("List") != std::string::npos) {
                ListPage.emplace_back(child.get());
            }
        }
    if (btnPage.size() != ListPage.size())
        engine::Log::Warningf("BattleWindow: the staff panel has {} tabs for {} pages", btnPage.size(),
                              ListPage.size());

    // Pages 1 to 3 list the farmers, porters and sellers.
    auto page = [this](size_t i) { return i < ListPage.size() ? ListPage[i].Get() : nullptr; };
    // The staff panel comes before the boost panel, which takes it as an argument; the link back
    // is set once both exist.
    staffPanel = Util::AddMissingComponent<StaffPanel>(root);
    staffPanel->InitCtrl(page(1), page(2), page(3));
    boostPanel = Util::AddMissingComponent<BoostPanel>(root);
    boostPanel->InitCtrl(root, staffPanel.Get());
    staffPanel->boosts = boostPanel;
    // A farmer slot the garden opens shows at once in the rows.
    connections_.push_back(GardenMgr::Instance().FarmerSlotOpened.Connect([this] { ReSetEmployUI(); }));

    goldView = Util::AddMissingComponent<GoldCounterView>(root);
    goldView->InitCtrl(root);

    // The first page is selected while the panel is being closed, so the window starts with the
    // panel hidden and its tabs in a definite state.
    ShowPage(0);
    SetShown(WorkerStatus, false);
    worldPanel->SetWorldUI();
    ReSetPlayerUI();

    // A marker returning to the pool frees its slot, while this HUD lives.
    connections_.push_back(AutoRecycleObj::ClearTipSlot.Connect([this](int bh) { ClearTip(bh); }));
    // Each line that opens opens one porter slot; an output table asks for its hint.
    FactoryMgr& factory = FactoryMgr::Instance();
    connections_.push_back(factory.PorterSlotOpened.Connect([this] {
        LockPorterNum(LockPorterNum() + 1);
        ReSetEmployUI();
    }));
    connections_.push_back(factory.ShowTip.Connect([this](int bh) { TipAc(bh); }));
}

// Runs once from InitCtrl and again from ReInit after a world is built; the joystick nodes stay
// the same.
void BattleWindow::HandJoystickToPlayer() {
    PlayerMgr::Instance().UseJoystick(MouseControl, In, Out);
}

void BattleWindow::OnPreOpen() {
    SDKBundle::OnGameStarted("1");
    if (engine::Node* parent = GetNode()->Parent())
        if (const auto* rect = parent->GetComponent<engine::RectTransform>()) {
            // The interface size comes from the parent's layout rectangle. If the parent has none,
            // PlayerMgr is not given a new size.
            const glm::vec2 size = rect->LayoutSize();
            PlayerMgr::Instance().SetInterfaceSize(size.x, size.y);
        }
    ResetUI();
}

// Touch and bus listeners are added here and removed by ClearMsg, so they follow the window's
// opening and closing. Button clicks are added once, guarded by wired_.
void BattleWindow::InitMsg() {
    if (engine::TouchArea* area = imgCtrl.Get()) {
        using engine::PointerEventKind;
        // The returned ids are kept because ClearMsg needs them to remove these listeners.
        dragListener_ = area->AddListener(PointerEventKind::Drag, [this](const auto& e) { OnDrag(e); });
        upListener_ = area->AddListener(PointerEventKind::PointerUp, [this](const auto& e) { OnPointUp(e); });
        downListener_ =
            area->AddListener(PointerEventKind::PointerDown, [this](const auto& e) { OnPointDown(e); });
    }
    if (busListeners_.empty()) {  // heard once however often the window opens
        busListeners_.push_back(Send::Listen<SendType::GoldChange>([this](const auto& p) { ChangeGold(p); }));
        busListeners_.push_back(
            Send::Listen<SendType::ChocoaCarryChange>([this](const auto& p) { ChangeChocoaCarry(p); }));
        busListeners_.push_back(
            Send::Listen<SendType::ChocolateNumChange>([this](const auto& p) { ChangeChocolateNum(p); }));
    }

    // Buttons live inside the window and are wired once: the window is never destroyed before them.
    if (wired_) return;
    // Without this flag a second opening would add the click handlers again, and two calls of
    // OnWorkerBtn for one click would open the staff panel and close it at once.
    wired_ = true;
    if (engine::Button* b = button.Get()) b->onClick.AddListener([this] { ShowLogViewer(); });
    if (PlayerUpgradePanel* page = playerPanel.Get()) page->InitMsg();
    if (FlyRewardPanel* fly = flyReward.Get()) fly->InitMsg();
    if (engine::Button* b = WorkerBtn.Get()) b->onClick.AddListener([this] { OnWorkerBtn(); });
    if (engine::Button* b = btnSetting.Get()) b->onClick.AddListener([this] { OnSettingBtn(); });
    if (engine::Button* b = WorkerStatusClose.Get())
        b->onClick.AddListener([this] { OnWorkerStatusClose(); });
    if (WorldSelectPanel* panel = worldPanel.Get()) panel->InitMsg();
    // The index is captured by value, so each tab keeps its own page number after the loop has
    // moved on.
    for (size_t i = 0; i < btnPage.size(); ++i)
        if (engine::Button* b = btnPage[i].Get()) b->onClick.AddListener([this, i] { OnPage(i); });
    if (StaffPanel* panel = staffPanel.Get()) panel->InitMsg();
    if (BoostPanel* boosts = boostPanel.Get()) boosts->InitMsg();
}

void BattleWindow::ClearMsg() {
    if (engine::TouchArea* area = imgCtrl.Get()) {
        using engine::PointerEventKind;
        area->RemoveListener(PointerEventKind::Drag, dragListener_);
        area->RemoveListener(PointerEventKind::PointerUp, upListener_);
        area->RemoveListener(PointerEventKind::PointerDown, downListener_);
    }
    downListener_ = dragListener_ = upListener_ = 0;
    // An empty list is also what lets the next InitMsg listen to the bus again.
    busListeners_.clear();
}

// The three pointer handlers pass on just the position as a bus message; the window does no
// joystick work itself.
void BattleWindow::OnPointDown(const engine::PointerEventData& e) {
    Send::SendMsg<SendType::CtrlDown>({.position = e.position});
}

void BattleWindow::OnDrag(const engine::PointerEventData& e) {
    Send::SendMsg<SendType::CtrlDrag>({.position = e.position});
}

void BattleWindow::OnPointUp(const engine::PointerEventData& e) {
    Send::SendMsg<SendType::CtrlUp>({.position = e.position});
}

void BattleWindow::ChangeGold(const SendPayload<SendType::GoldChange>& p) {
    // RefreshRow does not draw the gold label from this value: it asks GoldCounterView, or
    // CurrencyMgr when there is no view.
    if (!SourceNum.empty()) SourceNum[GoldCounter] = p.balance;
    ResetUI();
    // The price buttons follow the gold (what the balance buys may have changed either way).
    ShowAffordable();
}

void BattleWindow::ShowAffordable() {
    if (StaffPanel* panel = staffPanel.Get()) panel->ShowAffordable();
    if (PlayerUpgradePanel* page = playerPanel.Get()) page->ShowAffordable();
    if (WorldSelectPanel* panel = worldPanel.Get()) panel->ShowAffordable();
}

void BattleWindow::ChangeChocoaCarry(const SendPayload<SendType::ChocoaCarryChange>& p) {
    // A row with too few counters is tolerated: the value is dropped and the row is still redrawn.
    if (SourceNum.size() > CocoaCounter) SourceNum[CocoaCounter] = p.cocoa;
    ResetUI();
}

// The message carries the whole list of kinds, so the counters are set to zero and counted afresh.
// The list 2, 0, 2, 5 gives kind 2 a count of 2, kind 5 a count of 1 and the others 0.
void BattleWindow::ChangeChocolateNum(const SendPayload<SendType::ChocolateNumChange>& p) {
    for (int k = 1; k <= ChocolateKinds; ++k) {
        const size_t i = FirstChocolateCounter + k - 1;
        if (i < SourceNum.size()) SourceNum[i] = 0;
    }
    for (const int kind : p.kinds) {
        // A zero entry stands for no chocolate and is skipped without a warning.
        if (kind == 0) continue;
        // Kinds start at 1, hence the - 1. A negative kind turns into a very large index here,
        // which is not used because the range test below comes first.
        const size_t i = static_cast<size_t>(FirstChocolateCounter + kind - 1);
        // A kind outside 1..5 has no counter: it is not counted rather than written elsewhere.
        if (kind < 1 || kind > ChocolateKinds || i >= SourceNum.size()) {
            engine::Log::Warningf("BattleWindow: ChocolateNumChange names chocolate kind {}", kind);
            continue;
        }
        ++SourceNum[i];
    }
    ResetUI();
}

// World 0 uses the first row and world 1 the second. With another world number, both rows stay as
// they were.
void BattleWindow::ResetUI() {
    const int world = LevelMgr::Instance().level();
    if (world == 0) {
        RefreshRow(SourceObj, SourceTxt);
        SetShown(SourceRoot, true);
        SetShown(SourceRoot1, false);
    } else if (world == 1) {
        RefreshRow(SourceObj1, SourceTxt1);
        SetShown(SourceRoot, false);
        SetShown(SourceRoot1, true);
    }
}

void BattleWindow::RefreshRow(const std::vector<engine::Handle<engine::Node>>& objs,
                              const std::vector<engine::Handle<engine::Text>>& txts) {
    // Left edge of the next carried counter. A hidden counter takes no room: if the first shown
    // one is 60 wide, the next stands at 60 + 14 = 74.
    float x = 0.0f;
    for (size_t i = 0; i < objs.size(); ++i) {
        engine::Node* counter = objs[i].Get();
        engine::Text* label = i < txts.size() ? txts[i].Get() : nullptr;
        bool shown = true;
        if (i == GoldCounter) {
            // The balance less the gold still flying to the counter.
            GoldCounterView* view = goldView.Get();
            if (label) label->text = std::to_string(view ? view->Shown() : CurrencyMgr::Instance().Gold());
        } else {
            // A counter without a stored value counts as 0 and is therefore hidden.
            const int32_t value = i < SourceNum.size() ? SourceNum[i] : 0;
            shown = value >= 1;
            // A hidden counter keeps its old text, which is written anew before it shows again.
            if (shown && label) label->text = std::to_string(value);
        }
        if (!counter) continue;
        counter->SetActive(shown);
        // The carried goods stand side by side from the row's left edge, in counter order; gold
        // keeps its own place.
        if (i == GoldCounter) continue;
        if (auto* rect = counter->GetComponent<engine::RectTransform>(); rect && shown) {
            rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
            x += rect->LayoutSize().x + kCounterGap;
        }
    }
}

bool BattleWindow::IsStaffPanelShown() const {
    const engine::Node* panel = WorkerStatus.Get();
    return panel && panel->ActiveSelf();
}

// Everything is switched off first and then one page and its tab are switched on, so the earlier
// page need not be remembered. An index past the end of ListPage leaves no page showing.
void BattleWindow::ShowPage(size_t i) {
    for (size_t j = 0; j < ListPage.size(); ++j) {
        SetShown(ListPage[j], false);
        if (j < Select.size()) SetShown(Select[j], false);
        if (j < UnSelect.size()) SetShown(UnSelect[j], true);
    }
    if (i < ListPage.size()) SetShown(ListPage[i], true);
    if (i < Select.size()) SetShown(Select[i], true);
    if (i < UnSelect.size()) SetShown(UnSelect[i], false);
}

// The button works as a toggle. Opening goes back to the first page whichever one was left open,
// and refreshes the player's page.
void BattleWindow::OnWorkerBtn() {
    if (IsStaffPanelShown()) {
        SetShown(WorkerStatus, false);
        return;
    }
    ShowPage(0);
    SetShown(WorkerStatus, true);
    ReSetPlayerUI();
}

void BattleWindow::OnSettingBtn() {
    WindowMgr::Instance().OpenWindow<SettingWindow>();
}

void BattleWindow::OnWorkerStatusClose() {
    // The worker rows are refreshed on closing, so they are up to date before the panel opens
    // again.
    SetShown(WorkerStatus, false);
    ReSetEmployUI();
}

void BattleWindow::OnPage(size_t i) {
    ShowPage(i);
}

void BattleWindow::ShowLogViewer() {
    if (LogViewer* viewer = LogViewer::FindOrCreate()) viewer->Show();
}

// Keeps at most one visible marker for each kind of tip, so repeated requests do not stack up. The
// slot in tip is freed by ClearTip, or taken over once its marker has become inactive.
void BattleWindow::TipAc(int bh) {
    if (bh < 0 || static_cast<size_t>(bh) >= tip.size() || static_cast<size_t>(bh) >= objName.size()) {
        engine::Log::Warningf("BattleWindow: no tip of kind {}", bh);
        return;
    }
    // A marker back in the pool (inactive) no longer counts as shown, even if its slot was not
    // cleared.
    if (const engine::Node* shown = tip[bh].Get(); shown && shown->ActiveSelf()) return;
    engine::Node* marker = ObjectPool::Instance().GetGO(kTipFolder, objName[bh], GetNode(), false);
    if (!marker) return;  // the pool logged the missing asset
    // Placed last among its siblings, so the marker is drawn over the rest of the window.
    marker->SetAsLastSibling();
    tip[bh] = marker;
    auto* recycle = marker->GetComponent<AutoRecycleObj>();
    if (!recycle) {
        // Without its own return the marker would hold the slot for good.
        engine::Log::Warningf("BattleWindow: tip marker {} has no AutoRecycleObj", objName[bh]);
        recycle = marker->AddComponent<AutoRecycleObj>();
    }
    // The marker carries its slot number, the value ClearTip needs to free the right slot.
    recycle->bh = bh;
}

// The range is checked because the number comes in through a signal shared by all markers.
void BattleWindow::ClearTip(int bh) {
    if (bh >= 0 && static_cast<size_t>(bh) < tip.size()) tip[bh].Reset();
}

void BattleWindow::OnUpdate() {
    // 1. speed-offer timer; 2. double-income timer, income rate and panel texts.
    if (BoostPanel* boosts = boostPanel.Get()) {
        engine::Scene* scene = GetScene();
        // Without a scene the panel is still updated, but with no time passed.
        boosts->OnUpdate(scene ? scene->Time().deltaTime : 0.0f);
    }
    // Placed after the boost panel on purpose: its timers run whatever isShow says, and just the
    // fly reward waits.
    if (isShow) return;
    if (FlyRewardPanel* fly = flyReward.Get()) fly->OnUpdate();
}

// Called when a new world has been built. The staff panel reads its new state before ReSetEmployUI
// draws the rows; the other way round they would show the old world's slots.
void BattleWindow::ReInit() {
    if (GoldCounterView* view = goldView.Get()) view->Snap();
    if (FlyRewardPanel* fly = flyReward.Get()) fly->ReInit();
    // New worker controls read the new world's levels and slot counts.
    if (StaffPanel* panel = staffPanel.Get()) panel->ReInit();
    HandJoystickToPlayer();
    ReSetEmployUI();
    ReSetPlayerUI();
    // Starts at 1 to spare the gold counter: the balance is kept, while the goods carried in the
    // old world are dropped from the display.
    for (size_t i = 1; i < SourceNum.size(); ++i) SourceNum[i] = 0;
    ResetUI();
    if (WorldSelectPanel* panel = worldPanel.Get()) panel->SetWorldUI();
}

// ShadyStart and ShadyEnd are a pair: the first shows btnShady and sets the cover's "Shady" flag,
// the second undoes both. A start without its end leaves the cover up.
void BattleWindow::ShadyStart() {
    SetShown(btnShady, true);
    if (ShadyCover* cover = AniNewWorld.Get()) cover->SetBool("Shady", true);
}

void BattleWindow::ClearButton() {
    if (BoostPanel* boosts = boostPanel.Get()) boosts->ClearButton();
}

void BattleWindow::ShadyEnd() {
    SetShown(btnShady, false);
    if (ShadyCover* cover = AniNewWorld.Get()) cover->SetBool("Shady", false);
}

void BattleWindow::ReSetPlayerUI() {
    if (PlayerUpgradePanel* page = playerPanel.Get()) page->ReSetPlayerUI();
}

// Slot signals, ReInit and the closing of the staff panel all come through here, so a change to
// how the rows refresh affects each of them.
void BattleWindow::ReSetEmployUI() {
    if (StaffPanel* panel = staffPanel.Get()) panel->ReSetEmployUI();
}
