/*
 * Runs an open counter: it serves queued customers for money and sells upgrades that raise the
 * price they pay. Child trigger proxies report staff, customers and bodies on the upgrade sign.
 * Staff at work and customers at the counter together let a progress bar run in Update, and each
 * full bar tries to charge the front customer of the CounterControl queue. Upgrades go through a
 * PayPad whose hooks read and write the saved remaining price and call back when it is paid.
 * Collect must load the level before prices, models or labels are used.
 */
#include "market/CounterUnLockTrigger.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "framework/LevelMgr.h"
#include "framework/LocalSave.h"
#include "framework/ObjectPool.h"
#include "framework/SavedInt.h"
#include "framework/SoundMgr.h"
#include "framework/TriggerProxy.h"
#include "framework/WorldKey.h"
#include "market/CounterControl.h"
#include "market/CustomerControl.h"
#include "market/IncomeNumControl.h"
#include "market/MarketContacts.h"
#include "market/MarketMgr.h"
#include "market/MarketPads.h"
#include "player/AnimatorParams.h"
#include "player/CurrencyMgr.h"
#include "player/LabelText.h"
#include "player/RecycleFx.h"
#include "player/UpGradeAniControl.h"

CL_REGISTER_COMPONENT(CounterUnLockTrigger);

namespace {

constexpr const char* kToUp = "ToUp";
constexpr const char* kPay = "DecreaseGold";

// A null handle is skipped, so a child missing from the scene costs its display but does not stop
// the counter.
void Show(const engine::Handle<engine::Node>& n, bool active) {
    if (engine::Node* node = n.Get()) node->SetActive(active);
}

}  // namespace

CounterUnLockTrigger::CounterUnLockTrigger() {
    BindMethod(kToUp, [this] { ToUp(); });
    BindMethod("GetMoney", [this] { GetMoney(); });
    PayPad::Config config;
    config.kind = PayPadKind::LumpSumUpgrade;
    config.method = kPay;
    PayPad::Hooks hooks;
    // The pad keeps no price of its own here: it reads the remaining sum from this object and
    // writes it back through CountEmployMoney, which also saves each change.
    hooks.getRemaining = [this] { return m_CountEmployMoney; };
    hooks.setRemaining = [this](int v) { CountEmployMoney(v); };
    hooks.onComplete = [this] { LevelBought(); };
    hooks.onTicked = [this] { ReSetUI(); };
    hooks.onShow = [this](bool shown) {
        // At the top level the panel stays hidden even when the pad asks for it, because there is
        // nothing left to buy.
        Show(uiRoot_, shown && !pad_.endLv);
        if (shown) ReSetUI();
    };
    pad_.Bind(*this, config, hooks);
}

void CounterUnLockTrigger::Load(const nlohmann::json& params) {
    bh = engine::JsonRead::Int(params, "bh", bh);
}

std::string CounterUnLockTrigger::Key(const char* stem) const {
    return WorldKey::Of(stem, bh);
}

void CounterUnLockTrigger::Awake() {
    Collect();
}

void CounterUnLockTrigger::Collect() {
    if (collected_) return;
    collected_ = true;
    engine::Node* self = GetNode();
    auto need = [self](const char* path) {
        engine::Node* n = self->Find(path);
        if (!n) engine::Log::Warningf("CounterUnLockTrigger: {} has no \"{}\"", self->Path(), path);
        return n;
    };
    upgradeSign_ = need("upgradeSign");
    percent_ = need("percent");
    fill_ = need("percent/BG/fill");
    inCome_ = need("InCome");
    uiRoot_ = need("UIRoot");
    priceLabel_ = need("UIRoot/upgradeUI/bg/base/num");
    progress_ = need("UIRoot/upgradeUI/bg/base/percent");
    levelLabel_ = need("UIRoot/upgradeUI/bg/level");
    rateLabel_ = need("UIRoot/upgradeUI/bg/speed");
    maxMarker_ = need("UIRoot/upgradeUI/bg/Max");
    models_.clear();
    // Level 0 uses "model/lv1", so LvMax + 1 models are looked up. Missing ones are stored as null
    // to keep index and level aligned.
    for (int i = 1; i <= LvMax + 1; ++i) models_.emplace_back(self->Find("model/lv" + std::to_string(i)));
    proxyLinks_.clear();
    Hook("upgradeSign", &CounterUnLockTrigger::OnTriggerEnterupLv, &CounterUnLockTrigger::OnTriggerExitupLv);
    Hook("work", &CounterUnLockTrigger::OnTriggerEnterwork, &CounterUnLockTrigger::OnTriggerExitwork);
    Hook("Customer", &CounterUnLockTrigger::OnTriggerEnterCus, &CounterUnLockTrigger::OnTriggerExitCus);
    ShowBar(false);
    Show(uiRoot_, false);
    Show(maxMarker_, false);
    // The level and its price; a saved level out of range is clamped (and the price with it).
    m_CountEmployLv = SavedInt("CounterUnLockTrigger", Key(COUNTERMPLOYLV)).Range(0, LvMax).Load();
    m_CountEmployMoney =
        SavedInt("CounterUnLockTrigger", Key(COUNTEREMPLOYMONEY), LvMoney[0]).AtLeast(0).Load();
    // The loaded level is used as an index, so it has to be brought into range before this line.
    moneyMax = LvMoney[static_cast<size_t>(m_CountEmployLv)];
    ApplyLevel();
}

// Forwards a child's enter and exit signals to two member functions of this object. Without a
// proxy nothing is connected and that part of the counter does not react.
void CounterUnLockTrigger::Hook(const char* path, void (CounterUnLockTrigger::*enter)(engine::Node&),
                                void (CounterUnLockTrigger::*exit)(engine::Node&)) {
    engine::Node* n = GetNode()->Find(path);
    auto* proxy = n ? n->GetComponent<TriggerProxy>() : nullptr;
    if (!proxy) {
        if (n) engine::Log::Warningf("CounterUnLockTrigger: {} has no TriggerProxy", n->Path());
        return;
    }
    proxyLinks_.push_back(proxy->Entered.Connect([this, enter](engine::Node& o) { (this->*enter)(o); }));
    proxyLinks_.push_back(proxy->Exited.Connect([this, exit](engine::Node& o) { (this->*exit)(o); }));
}

void CounterUnLockTrigger::Start() {
    Collect();
    // Sent after Collect, so listeners receive a counter whose level and price are already loaded.
    Opened.Emit(*this);
    // A level loaded from the save does not pass through CountEmployLv, so the top-level state has
    // to be set up here as well.
    if (m_CountEmployLv >= LvMax) {
        pad_.endLv = true;
        Show(maxMarker_, true);
        Show(upgradeSign_, false);
    }
    ReSetUI();
}

void CounterUnLockTrigger::ApplyLevel() {
    // Each level adds half the base price: level 0 gives 1.0, level 1 gives 1.5 and level 2 gives
    // 2.0.
    priceRate = 1.0f + 0.5f * static_cast<float>(m_CountEmployLv);
    for (size_t i = 0; i < models_.size(); ++i) Show(models_[i], static_cast<int>(i) == m_CountEmployLv);
}

// Stores and saves a new level, and values outside 0 to LvMax are ignored. A raise also plays the
// burst and starts the next price; setting the same or a lower level leaves the price alone.
void CounterUnLockTrigger::CountEmployLv(int value) {
    if (value > LvMax || value < 0) return;
    // Compared before the field is overwritten, otherwise a raise could no longer be recognised.
    const bool raised = value > m_CountEmployLv;
    m_CountEmployLv = value;
    LocalSave::SetInt(Key(COUNTERMPLOYLV), value);
    if (value == LvMax) {
        pad_.endLv = true;
        pad_.Stop();
        Show(maxMarker_, true);
        Show(upgradeSign_, false);
        Show(uiRoot_, false);
    }
    if (raised) {
        // The level-up burst over the open counter, five times its size, gone after 2 s.
        if (engine::Node* fx = ObjectPool::Instance().GetGO("Fx", "levelUp", GetNode(), true)) {
            fx->SetLocalScale(glm::vec3(5.0f));
            if (auto* burst = fx->GetComponent<RecycleFx>()) burst->OnceDemo(2.0f);
        }
        // The full price is kept beside the remaining one, since the panel's progress is worked
        // out from both.
        moneyMax = LvMoney[static_cast<size_t>(value)];
        CountEmployMoney(moneyMax);
    }
    ApplyLevel();
    ReSetUI();
}

void CounterUnLockTrigger::CountEmployMoney(int value) {
    m_CountEmployMoney = value;
    LocalSave::SetInt(Key(COUNTEREMPLOYMONEY), value);
}

void CounterUnLockTrigger::ShowBar(bool shown) {
    Show(percent_, shown);
}

void CounterUnLockTrigger::AddWorker() {
    ++num;
    counterUnLockCondition = CounterUnLockCondition::Working;
}

void CounterUnLockTrigger::RemoveWorker() {
    // With two staff on the spot, one leaving makes num 1 and the counter keeps working; the
    // second makes it 0. The floor absorbs an exit that was never counted.
    num = std::max(num - 1, 0);
    if (num == 0) counterUnLockCondition = CounterUnLockCondition::None;
}

void CounterUnLockTrigger::OnTriggerEnterwork(engine::Node& other) {
    if (MarketContacts::IsStaff(other)) AddWorker();
}

void CounterUnLockTrigger::OnTriggerExitwork(engine::Node& other) {
    if (MarketContacts::IsStaff(other)) RemoveWorker();
}

void CounterUnLockTrigger::OnTriggerEnterCus(engine::Node& other) {
    if (!MarketContacts::IsCustomer(other)) return;
    const auto* c = other.GetComponent<CustomerControl>();
    // Customers passing through with another goal are not listed, so they cannot start the
    // service.
    if (!c || c->customerSearchCdt != CustomerSearchCdt::Counter) return;
    const engine::Handle<engine::Node> h(&other);
    // One entry per customer, so a repeated enter does not list it twice.
    if (std::find(CustomerSum.begin(), CustomerSum.end(), h) != CustomerSum.end()) return;
    CustomerSum.push_back(h);
    // The first call comes after PassSeconds. A further customer must not restart a running timer,
    // or steady arrivals would keep delaying the service.
    if (!IsInvoking(kToUp)) InvokeRepeating(kToUp, PassSeconds, PassSeconds);
}

void CounterUnLockTrigger::OnTriggerExitCus(engine::Node& other) {
    if (!MarketContacts::IsCustomer(other)) return;
    // Off the list whatever its goal: a customer crossing on its way elsewhere must not stay.
    const engine::Handle<engine::Node> h(&other);
    // Dead handles are cleared in the same pass; left in, they would keep the list from becoming
    // empty and the service from stopping.
    CustomerSum.erase(
        std::remove_if(CustomerSum.begin(), CustomerSum.end(), [&h](const auto& e) { return !e || e == h; }),
        CustomerSum.end());
    if (CustomerSum.empty()) StopServing();
}

void CounterUnLockTrigger::StopServing() {
    CancelInvoke(kToUp);
    ShowBar(false);
    nowtime = 0.0f;
    canUp = false;
}

// Repeats while customers are listed, so service starts by itself when staff arrive after the
// customer.
void CounterUnLockTrigger::ToUp() {
    if (counterUnLockCondition != CounterUnLockCondition::Working) return;
    ShowBar(true);
    canUp = true;
}

void CounterUnLockTrigger::Update() {
    if (canUp && counterUnLockCondition == CounterUnLockCondition::Working) {
        engine::Scene* scene = GetScene();
        const float dt = scene ? scene->Time().deltaTime : 0.0f;
        // The sale happens on the frame after the bar has filled. The bar then restarts from 0
        // even if GetMoney found nobody to charge.
        if (nowtime < maxtime) {
            nowtime += speed * dt;
        } else {
            GetMoney();
            nowtime = 0.0f;
        }
        ReSetUIfill();
    } else if (canUp) {
        // The staff have left: the bar is hidden but nowtime is kept, so the next ToUp with staff
        // present continues from the same point.
        ShowBar(false);
        canUp = false;
    }
    pad_.Update();
}

void CounterUnLockTrigger::ReSetUIfill() {
    // A maxtime of 0 shows a full bar instead of dividing by zero.
    MarketPads::SetFill(fill_.Get(), maxtime > 0.0f ? nowtime / maxtime : 1.0f);
}

void CounterUnLockTrigger::GetMoney() {
    MarketMgr& market = MarketMgr::Instance();
    CounterControl* counters = market.counterControl.Get();
    if (!counters) return;
    CustomerControl* top = counters->GetTop(bh);
    if (!top) return;
    const engine::Handle<engine::Node> topNode(top->GetNode());
    // Being first in the queue is not enough: the customer must also have reached the counter's
    // trigger. One still walking up is not charged, and the next full bar tries again.
    if (std::find(CustomerSum.begin(), CustomerSum.end(), topNode) == CustomerSum.end()) return;
    counters->RemoveCustomerPos(bh);
    // Rounded down before the world rate is applied: a customer giving 15 at level 1 yields 22.5,
    // cut to 22, and a MoneyRate of 2 makes it 44, not 45.
    const int gold = LevelMgr::Instance().MoneyRate() *
                     static_cast<int>(std::floor(priceRate * static_cast<float>(top->GiveMoneyNum)));
    auto& currency = CurrencyMgr::Instance();
    // The coins fly to the HUD from the income number's place over the counter.
    const engine::Node* from = inCome_.Get() ? inCome_.Get() : GetNode();
    currency.AddCoinFrom(gold, from->Position());
    SoundMgr::Play("till", GetNode()->Position());
    if (engine::Node* number = ObjectPool::Instance().GetGO("Market", "incomeNum", inCome_.Get(), true))
        if (auto* income = number->GetComponent<IncomeNumControl>()) income->OnStart(gold, currency.Rate);
    onceAddMoney = true;
    // The paid customer is taken off the list now instead of at its trigger exit, so the service
    // stops at once when no one else is waiting.
    CustomerSum.erase(std::remove(CustomerSum.begin(), CustomerSum.end(), topNode), CustomerSum.end());
    if (CustomerSum.empty()) StopServing();
}

void CounterUnLockTrigger::OnTriggerEnterupLv(engine::Node& other) {
    pad_.OnEnter(other);
}

void CounterUnLockTrigger::OnTriggerExitupLv(engine::Node& other) {
    pad_.OnExit(other);
}

void CounterUnLockTrigger::DecreaseGold() {
    pad_.Tick();
}

void CounterUnLockTrigger::LevelBought() {
    // Both numbers are read first, because CountEmployLv replaces moneyMax and starts the label
    // counting towards the next price.
    const int shown = LabelText::Number(priceLabel_.Get());
    const int paid = moneyMax;
    CountEmployMoney(0);
    // Raising the level replaces the 0 just saved with the full price of the new level.
    CountEmployLv(m_CountEmployLv + 1);
    // The panel's "price paid" animation, while the panel is on show.
    engine::Node* ui = uiRoot_.Get();
    // On reaching LvMax the panel has just been hidden, so the last upgrade skips this animation.
    if (engine::Node* first = ui && ui->ActiveInHierarchy() ? ui->Child(0) : nullptr)
        if (engine::Node* ani = ObjectPool::Instance().GetGO("Fx", "UpGradeAni", first, false)) {
            ani->SetLocalPosition(glm::vec3(0.0f, -19.3f, -2.3f));
            ani->SetLocalScale(glm::vec3(1.0f));
            if (auto* c = ani->GetComponent<UpGradeAniControl>()) c->OnStart(shown, paid);
        }
    if (engine::Node* counter = GetNode()->Parent())
        AnimatorParams::SetTrigger(AnimatorParams::Find(counter), "Up");
    pad_.Stop();
}

void CounterUnLockTrigger::ReSetUI() {
    LabelText::CountTo(priceLabel_.Get(), m_CountEmployMoney, PanelSeconds);
    MarketPads::FillTo(progress_.Get(), MarketPads::FillRatio(moneyMax, m_CountEmployMoney), PanelSeconds);
    // Levels count from 0 in the save but from 1 on the panel, so saved level 2 reads "lv 3".
    LabelText::Set(levelLabel_.Get(), "lv " + std::to_string(m_CountEmployLv + 1));
    // Brings priceRate up to date before the percentage is built from it: level 1 shows 150% and
    // level 2 shows 200%.
    ApplyLevel();
    const std::string rate = m_CountEmployLv == 0
                                 ? std::string("100")
                                 : std::to_string(static_cast<int>(std::floor(priceRate * 100.0f)));
    LabelText::Set(rateLabel_.Get(), "Price:\n" + rate + "%");
}
