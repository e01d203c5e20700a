/*
 * Runs one shelf through its three display levels, the upper two bought on pay pads. Progress and
 * money live per kind in MarketMgr: SetView derives the level, model and goods area from them, and
 * ReSetUI fills the panel. Stepping on a pad opens the panel, and a completed payment calls
 * Upgrade, which stores the new progress, redraws the shelf and carries its goods over. Collect
 * has to find the nodes before any of this, so the methods that draw or lay out the shelf call it
 * first.
 */
#include "market/DisplayGoodsControl.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "framework/TriggerProxy.h"
#include "market/DisplayGoodsRoot.h"
#include "market/MarketControl.h"
#include "market/MarketMgr.h"
#include "market/MarketPads.h"
#include "player/LabelText.h"

CL_REGISTER_COMPONENT(DisplayGoodsControl);

namespace {

constexpr const char* kTickLv1 = "DecreaseMoney";
constexpr const char* kTickLv2 = "DecreaseMoney2";

// A handle with no node is passed over, so a shelf lacking a part still shows the rest.
void Show(const engine::Handle<engine::Node>& n, bool active) {
    if (engine::Node* node = n.Get()) node->SetActive(active);
}

}  // namespace

// The hooks read the kind, condition and level when they are called, so the pads can be bound here
// before the layout has set bh.
DisplayGoodsControl::DisplayGoodsControl() {
    BindPad(padLv1_, kTickLv1, DisplayLv::small);
    BindPad(padLv2_, kTickLv2, DisplayLv::middle);
}

void DisplayGoodsControl::BindPad(PayPad& pad, const char* method, DisplayLv level) {
    PayPad::Config config;
    config.kind = PayPadKind::OneShot;
    config.method = method;
    config.interval = PayPad::LongTick;
    PayPad::Hooks hooks;
    // Both pads work on the same remaining amount, which belongs to the kind and not to this
    // shelf. The level test in canPay keeps the pad of another level from spending it.
    hooks.getRemaining = [this] { return Money(); };
    hooks.setRemaining = [this](int v) { SetMoney(v); };
    // Only the pad of the level on show sells anything.
    hooks.canPay = [this, level] {
        return KindOk() && displayGoodsCondition == DisplayGoodsCondition::UnLock && displayLv == level;
    };
    // The small level's pad passes false and leads to middle; the middle level's pad passes true
    // and leads to big.
    hooks.onComplete = [this, level] { Upgrade(level == DisplayLv::middle); };
    hooks.onTicked = [this] { ReSetUI(); };
    pad.Bind(*this, config, hooks);
}

void DisplayGoodsControl::Load(const nlohmann::json& params) {
    num = engine::JsonRead::Int(params, "num", num);
}

void DisplayGoodsControl::Awake() {
    Collect();
}

void DisplayGoodsControl::Start() {
    SetView();
    ReSetUI();
}

// Guards the lookups by kind: an unset bh of 0 would become index -1.
bool DisplayGoodsControl::KindOk() const {
    return bh >= 1 && bh <= MarketMgr::KindCount;
}

int DisplayGoodsControl::Money() const {
    return KindOk() ? MarketMgr::Instance().chocolateMoney()[static_cast<size_t>(KindIndex())] : 0;
}

void DisplayGoodsControl::SetMoney(int value) {
    if (KindOk()) MarketMgr::Instance().ChangeChocolateMoney(KindIndex(), value);
}

void DisplayGoodsControl::Collect() {
    // One run only, since Places, SetView and ReSetUI call this as well as Awake, and a second run
    // would search the parts and hook the pads again.
    if (collected_) return;
    collected_ = true;
    engine::Node* self = GetNode();
    auto need = [self](const char* path) {
        engine::Node* n = self->Find(path);
        if (!n) engine::Log::Warningf("DisplayGoodsControl: {} has no \"{}\"", self->Path(), path);
        return n;
    };
    ChocolateRoot = need("LvChocolate");
    Model = need("LvModel");
    Sign = need("sign");
    StandSign = need("StandSign");
    CustomerPos = need("CustomerPos");
    PlayerPos = need("PlayerPos");
    UIRoot = need("UIRoot");
    moneyText = need("UIRoot/upgradeUI/bg/base/num");
    moneyImage = need("UIRoot/upgradeUI/bg/base/percent");
    LvText = need("UIRoot/upgradeUI/bg/level");
    speedText = need("UIRoot/upgradeUI/bg/speed");
    // Looked up without a warning because this child is optional; Places works out a start when it
    // is absent.
    WaitPos = self->Find("WaitPos");
    triggerProxy1 = need("LvModel/lv1/upgradeSign");
    triggerProxy2 = need("LvModel/lv2/upgradeSign");
    proxyLinks_.clear();
    HookPad(triggerProxy1.Get(), false);
    HookPad(triggerProxy2.Get(), true);
    Show(UIRoot, false);
    displayGoodsRoots.clear();
    if (engine::Node* areas = ChocolateRoot.Get())
        for (const auto& c : areas->Children()) {
            auto* root = c->GetComponent<DisplayGoodsRoot>();
            if (root) root->Collect();
            // A child without the component still adds a null entry, because the position in this
            // list is the display level and skipping one would shift those after it.
            displayGoodsRoots.emplace_back(root);
        }
    ChocolateModels.clear();
    if (engine::Node* models = Model.Get())
        for (const auto& c : models->Children()) ChocolateModels.emplace_back(c.get());
    if (displayGoodsRoots.size() < 3 || ChocolateModels.size() < 3)
        engine::Log::Warningf("DisplayGoodsControl: {} has {} goods areas and {} models, not 3 of each",
                              self->Path(), displayGoodsRoots.size(), ChocolateModels.size());
}

void DisplayGoodsControl::HookPad(engine::Node* pad, bool second) {
    auto* proxy = pad ? pad->GetComponent<TriggerProxy>() : nullptr;
    if (!proxy) {
        if (pad) engine::Log::Warningf("DisplayGoodsControl: {} has no TriggerProxy", pad->Path());
        return;
    }
    proxyLinks_.push_back(proxy->Entered.Connect(
        [this, second](engine::Node& n) { second ? OnTriggerEnterLv2(n) : OnTriggerEnterLv1(n); }));
    proxyLinks_.push_back(proxy->Exited.Connect(
        [this, second](engine::Node& n) { second ? OnTriggerExitLv2(n) : OnTriggerExitLv1(n); }));
}

DisplayGoodsRoot* DisplayGoodsControl::FirstRoot() const {
    // Searched by path instead of taken from displayGoodsRoots, so it works before Collect has
    // run.
    engine::Node* n = GetNode()->Find("LvChocolate/chocolateRoot_lv1");
    return n ? n->GetComponent<DisplayGoodsRoot>() : nullptr;
}

DisplayGoodsRoot* DisplayGoodsControl::GetDisplayGoodsRoot() const {
    const auto i = static_cast<size_t>(displayLv);
    return i < displayGoodsRoots.size() ? displayGoodsRoots[i].Get() : nullptr;
}

CrowdPlaces& DisplayGoodsControl::Places() {
    Collect();
    const engine::Node* self = GetNode();
    // Laid out from where the shelf stands now: a shelf moved (or put back in the pool and
    // spawned elsewhere) leads its crowd from its new place.
    const glm::vec3 at = self->Position();
    const glm::vec3 spot = CustomerPos ? CustomerPos->Position() : at;
    // Away from the shelf: where its customers stand, and further on where they wait.
    const glm::vec3 away = CrowdPlaces::GroundDirection(spot - at, glm::vec3(0.0f, 0.0f, -1.0f));
    // With the shelf at the origin, its customers' spot at z -2 and no WaitPos, the waiting block
    // starts at z -4.6.
    const glm::vec3 waitStart = WaitPos ? WaitPos->Position() : spot + away * WaitSetBack;
    places_.Layout(spot, CrowdPlaces::GroundDirection(self->Right(), glm::vec3(1.0f, 0.0f, 0.0f)), waitStart,
                   CrowdPlaces::GroundDirection(waitStart - at, away));
    return places_;
}

void DisplayGoodsControl::SetView() {
    Collect();
    if (!KindOk()) return;
    const auto k = static_cast<size_t>(KindIndex());
    // The layout gives the kind after the goods areas were collected: hand it down.
    for (const auto& r : displayGoodsRoots)
        if (DisplayGoodsRoot* root = r.Get()) root->bh = bh;
    const int n = MarketMgr::Instance().chocolateNum()[k];
    const int lv = MarketMgr::Instance().chocolateLv()[k];
    // Shelves of a kind grow in order, and only the newest open one can be below big. With n = 3
    // and lv = 1, shelves 0 and 1 are big, 2 is middle and 3 is small. Upgrade stores -1 once the
    // newest shelf is big and the next is on offer, so then 0 to 2 are all big.
    if (lv == -1)
        displayLv = num < n ? DisplayLv::big : DisplayLv::small;
    else if (num < n - 1)
        displayLv = DisplayLv::big;
    else if (num == n - 1)
        displayLv = static_cast<DisplayLv>(std::clamp(lv, 0, 2));
    else
        displayLv = DisplayLv::small;

    const bool open = displayGoodsCondition == DisplayGoodsCondition::UnLock;
    Show(ChocolateRoot, open);
    Show(Model, open);
    Show(Sign, displayGoodsCondition == DisplayGoodsCondition::Lock);
    Show(StandSign, displayGoodsCondition != DisplayGoodsCondition::None);

    const auto level = static_cast<size_t>(displayLv);
    engine::Node* model = level < ChocolateModels.size() ? ChocolateModels[level].Get() : nullptr;
    // Acts only when the level's model is not yet on show. A plain refresh therefore leaves the
    // goods alone; a change of level empties the other areas and hands the new one to MarketMgr.
    if (model && !model->ActiveSelf()) {
        for (const auto& m : ChocolateModels) Show(m, false);
        model->SetActive(true);
        for (size_t i = 0; i < displayGoodsRoots.size(); ++i) {
            DisplayGoodsRoot* root = displayGoodsRoots[i].Get();
            if (!root) continue;
            if (i != level) root->ClearGoods();
            root->GetNode()->SetActive(i == level);
        }
        if (static_cast<size_t>(k) < MarketMgr::Instance().nowShelfs.size())
            MarketMgr::Instance().nowShelfs[k].ChangeChocolateRoot(num, GetDisplayGoodsRoot());
    }
    nowdisplayGoodsRoot = GetDisplayGoodsRoot();
    // The clamp makes a level of -1 read the first price.
    moneyMax = MarketMgr::ChocolateLvMoney[k][static_cast<size_t>(std::clamp(lv, 0, 2))];
}

void DisplayGoodsControl::ReSetUI() {
    Collect();
    LabelText::CountTo(moneyText.Get(), Money(), PanelSeconds);
    // moneyMax comes from SetView, so the bar is right only if that ran after the last change of
    // level.
    MarketPads::FillTo(moneyImage.Get(), MarketPads::FillRatio(moneyMax, Money()), PanelSeconds);
    LabelText::Set(LvText.Get(), "lv " + std::to_string(static_cast<int>(displayLv) + 1));
    const DisplayGoodsRoot* root = GetDisplayGoodsRoot();
    LabelText::Set(speedText.Get(), "Capacity:\n" + std::to_string(root ? root->GetChocoaNum() : 0));
}

void DisplayGoodsControl::PanelShown(bool shown) {
    Show(UIRoot, shown);
}

void DisplayGoodsControl::OnTriggerEnterLv1(engine::Node& other) {
    // The panel follows the pad's answer, so a contact the pad does not take leaves it closed.
    if (padLv1_.OnEnter(other)) {
        PanelShown(true);
        ReSetUI();
    }
}
void DisplayGoodsControl::OnTriggerExitLv1(engine::Node& other) {
    if (padLv1_.OnExit(other)) PanelShown(false);
}
void DisplayGoodsControl::OnTriggerEnterLv2(engine::Node& other) {
    if (padLv2_.OnEnter(other)) {
        PanelShown(true);
        ReSetUI();
    }
}
void DisplayGoodsControl::OnTriggerExitLv2(engine::Node& other) {
    if (padLv2_.OnExit(other)) PanelShown(false);
}

void DisplayGoodsControl::DecreaseMoney() {
    padLv1_.Tick();
}

void DisplayGoodsControl::DecreaseMoney2() {
    padLv2_.Tick();
}

void DisplayGoodsControl::Upgrade(bool toBig) {
    auto& market = MarketMgr::Instance();
    const int i = KindIndex();
    const auto k = static_cast<size_t>(i);
    SetMoney(0);
    const DisplayGoodsRoot* before = GetDisplayGoodsRoot();
    // Read before any redraw, because SetView clears the area of the level being left.
    const int goods = before ? before->nowTureNum : 0;
    MarketPads::MovePlayerTo(PlayerPos.Get());
    PanelShown(false);
    (toBig ? padLv2_ : padLv1_).Stop();
    if (!toBig) {
        // Stored before SetView, which works out the display level from it. The amount set
        // afterwards is the price of the step from middle to big, the same entry SetView has just
        // put in moneyMax.
        market.ChangeChocolateLv(i, 1);
        SetView();
        SetMoney(MarketMgr::ChocolateLvMoney[k][1]);
    } else {
        // If the kind may have 2 shelves, finishing shelf 0 puts shelf 1 up for sale, while
        // finishing shelf 1 finds none left and stores level 2, with the remaining amount staying
        // at 0.
        if (num + 1 < MarketMgr::DisplayNumMax[k]) {
            if (MarketControl* control = market.marketControl.Get())
                control->UnLockView(i, num + 1, DisplayGoodsCondition::Lock);
            // The price of unlocking the next shelf rises with the kind: 400 for kind 1, 1200 for
            // kind 5.
            SetMoney(200 * bh + 200);
            market.ChangeChocolateLv(i, -1);
        } else {
            market.ChangeChocolateLv(i, 2);
        }
        if (MarketControl* control = market.marketControl.Get())
            control->SetView();
        else
            SetView();
    }
    // The goods, those still in flight included, show at once on the bigger level.
    if (DisplayGoodsRoot* after = GetDisplayGoodsRoot()) after->SetGoods(goods);
    // Comes last so the panel shows the new level, its capacity and the amount set after the
    // redraw.
    ReSetUI();
}
