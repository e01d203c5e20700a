/*
 * Moves a porter between its line's table and its market shelf with a small state machine. Update
 * runs one timer for the current task and, when it expires, sends the agent its destination again
 * or changes task. The load drives the changes: IsCarryChocolate fills slots until the porter is
 * full, SetOff then starts delivery or sleep, and RemoveChocolate sends it back to collecting once
 * the last item is gone. Both carry sets are looked up, but the world played decides which one is
 * used.
 */
#include "factory/PorterControl.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "factory/FactoryMgr.h"
#include "framework/LevelMgr.h"
#include "framework/Send.h"
#include "market/MarketMgr.h"
#include "player/AnimatorParams.h"
#include "player/ChocolateEndControl.h"
#include "player/LabelText.h"

CL_REGISTER_COMPONENT(PorterControl);

namespace {

constexpr const char* kFxLv = "AddFxLvTrue";
/// The load label leans back to face the camera, degrees.
constexpr glm::vec3 kLabelFacing{50.0f, 0.0f, 0.0f};

void Show(const engine::Handle<engine::Node>& n, bool shown) {
    if (engine::Node* node = n.Get()) node->SetActive(shown);
}

// Slots and views stay index-aligned, a child without a view still taking an entry, because the
// carry code uses nowNum to index both. The slots start hidden, matching an empty load.
void Collect(engine::Node* holder, std::vector<engine::Handle<engine::Node>>& slots,
             std::vector<engine::Handle<ChocolateEndControl>>& views) {
    slots.clear();
    views.clear();
    if (!holder) return;
    for (const auto& c : holder->Children()) {
        slots.emplace_back(c.get());
        views.emplace_back(c->GetComponent<ChocolateEndControl>());
        c->SetActive(false);
    }
}

}  // namespace

PorterControl::PorterControl() {
    // Binds the name that AddFxLv later passes to Invoke for the delayed effect.
    BindMethod(kFxLv, [this] { AddFxLvTrue(); });
}

// Runs once, from Start or from the first item received, whichever comes first. A second pass
// would hide the slots already showing a load.
void PorterControl::FindParts() {
    if (found_) return;
    found_ = true;
    engine::Node* self = GetNode();
    m_Agent = self->GetComponent<engine::NavAgent>();
    animator = AnimatorParams::Find(self);
    ChocolateF = self->Find("ChocolateEndF");
    ChocolateF1 = self->Find("ChocolateEndF1");
    Collect(ChocolateF.Get(), ChocolateSum, chocolateEndControls);
    Collect(ChocolateF1.Get(), ChocolateSum1, chocolateEndControls1);
    capacity = self->Find("capacity");
    capatxt = self->Find("capacity/num");
    fxhit = self->Find("hitFX");
    if (!m_Agent || ChocolateSum.empty() || ChocolateSum1.empty())
        engine::Log::Warningf("PorterControl: {} lacks its NavAgent or its carry slots", self->Path());
}

void PorterControl::Start() {
    FindParts();
    StartSpeedSmoke();
    speedListener_ = Send::Listen<SendType::PorterSpeed>([this](const auto& p) { GetSpeedChange(p); });
    ReSetUI();
}

// The listener captures `this`, so it must not outlive the porter.
void PorterControl::OnDestroy() {
    speedListener_.Disconnect();
}

const std::vector<engine::Handle<engine::Node>>& PorterControl::Slots() const {
    return LevelMgr::Instance().level() == 1 ? ChocolateSum1 : ChocolateSum;
}

void PorterControl::Update() {
    engine::Scene* scene = GetScene();
    const float dt = scene ? scene->Time().deltaTime : 0.0f;
    if (engine::Node* label = capacity.Get(); label && label->ActiveSelf())
        label->SetEulerAngles(kLabelFacing);
    engine::NavAgent* agent = m_Agent.Get();
    ShowWalk(agent, animator.Get());

    switch (porterCondition) {
        case PorterCondition::Chocolate:
            if (nowTime < conditionTime[0]) {
                nowTime += speed * dt;
                // A full porter leaves at once instead of waiting out the 5 second collecting
                // timer.
                if (porterCarryCondition == PorterCarryCondition::full) SetOff(true);
                return;
            }
            if (porterCarryCondition == PorterCarryCondition::full) {
                SetOff(false);
                return;
            }
            if (engine::Node* sign = FactoryMgr::Instance().GetChococlatePos(bh); sign && agent)
                agent->SetDestination(sign->Position());
            nowTime = 0.0f;
            break;
        case PorterCondition::Display:
            if (nowTime < conditionTime[1]) {
                nowTime += speed * dt;
                return;
            }
            // Reached with no load, for instance after being woken empty-handed: back to
            // collecting with a fresh timer.
            if (porterCarryCondition == PorterCarryCondition::None) {
                porterCondition = PorterCondition::Chocolate;
                nowTime = 0.0f;
                return;
            }
            if (engine::Node* shelf = MarketMgr::Instance().GetDisplayPos(bh); shelf && agent)
                agent->SetDestination(shelf->Position());
            nowTime = 0.0f;
            break;
        case PorterCondition::Sleep:
            if (nowTime < conditionTime[2])
                nowTime += speed * dt;
            else
                nowTime = 0.0f;  // sleeps on until slapped
            break;
    }
}

// Sleep is drawn once per departure, since either outcome leaves the collecting task and waking
// goes straight to delivery without another draw. With `immediate` the timer starts at 50, past
// the 10 second delivery interval, so the next Update sends the porter to the shelf; otherwise the
// count starts at 0.
void PorterControl::SetOff(bool immediate) {
    if (DrawsSleep()) {
        porterCondition = PorterCondition::Sleep;
        AdddizzyFx();
        nowTime = 0.0f;
        return;
    }
    porterCondition = PorterCondition::Display;
    nowTime = immediate ? nextTime : 0.0f;
}

void PorterControl::IsCarryChocolate(int code) {
    if (porterCarryCondition == PorterCarryCondition::full) return;
    // An item can arrive before Start has run, so the slots are looked up here if needed.
    FindParts();
    const bool world1 = LevelMgr::Instance().level() == 1;
    const auto& views = world1 ? chocolateEndControls1 : chocolateEndControls;
    const auto& slots = world1 ? ChocolateSum1 : ChocolateSum;
    // The load never runs past the slots the model has.
    if (nowNum < 0 || nowNum >= static_cast<int>(slots.size())) return;
    porterCarryCondition = PorterCarryCondition::Carry;
    AnimatorParams::SetBool(animator.Get(), "Carrying", true);
    const size_t i = static_cast<size_t>(nowNum);
    if (ChocolateEndControl* view = views[i].Get()) view->OnStart(code);
    Show(slots[i], true);
    ++nowNum;
    ReSetUI();
    // The slot count also ends loading. With a maxNum above it the porter would otherwise never
    // become full, and only a full porter sets off.
    if (nowNum >= maxNum || nowNum >= static_cast<int>(slots.size()))
        porterCarryCondition = PorterCarryCondition::full;
}

// Unloads from the top: with 3 items slot 2 is hidden and 2 remain. The last item also clears the
// carrying animation and returns the porter to collecting. An empty porter is left unchanged.
void PorterControl::RemoveChocolate() {
    const auto& slots = Slots();
    if (nowNum <= 0) return;
    if (nowNum >= 2) {
        if (static_cast<size_t>(nowNum - 1) < slots.size())
            Show(slots[static_cast<size_t>(nowNum - 1)], false);
        --nowNum;
        ReSetUI();
        return;
    }
    AnimatorParams::SetBool(animator.Get(), "Carrying", false);
    porterCarryCondition = PorterCarryCondition::None;
    if (!slots.empty()) Show(slots[0], false);
    nowNum = 0;
    ReSetUI();
    porterCondition = PorterCondition::Chocolate;
}

// Falls back to the porter's own position when there is no load or the top slot is gone.
glm::vec3 PorterControl::TopPosition() const {
    const auto& slots = Slots();
    const int top = nowNum - 1;
    if (top >= 0 && top < static_cast<int>(slots.size()))
        if (const engine::Node* slot = slots[static_cast<size_t>(top)].Get()) return slot->Position();
    return GetNode()->Position();
}

// Ignored unless the top item is of this kind; matching items lower in the stack are not reached.
void PorterControl::GiveFor(int kind) {
    if (CarriesFor(kind)) RemoveChocolate();
}

// Integer division drops the lowest bit, so finished code 5 gives kind 2. A missing view counts as
// 0, the same as no load.
int PorterControl::GetEndChocolatebh2D() const {
    const bool world1 = LevelMgr::Instance().level() == 1;
    const auto& views = world1 ? chocolateEndControls1 : chocolateEndControls;
    if (nowNum <= 0 || static_cast<size_t>(nowNum - 1) >= views.size()) return 0;
    const ChocolateEndControl* view = views[static_cast<size_t>(nowNum - 1)].Get();
    return view ? view->bh / 2 : 0;
}

void PorterControl::AdddizzyFx() {
    engine::Log::Infof("PorterControl: porter {} fell asleep", bh);
    ShowAsleep(animator.Get(), fxhit);
}

void PorterControl::RemovedizzyFx() {
    engine::Log::Infof("PorterControl: porter {} woke up", bh);
    ShowAwake(animator.Get(), fxhit);
    // Straight to the shelf with the load (or back to collecting with none).
    porterCondition = PorterCondition::Display;
    nowTime = nextTime;
}

// Only the effect waits; the label is redrawn now, so a new maxNum has to be set before this call
// to show.
void PorterControl::AddFxLv(float waitTime) {
    Invoke(kFxLv, waitTime);
    ReSetUI();
}

void PorterControl::AddFxLvTrue() {
    ShowLevelUp();
}

void PorterControl::ReSetUI() {
    LabelText::Set(capatxt.Get(), std::to_string(nowNum) + "/" + std::to_string(maxNum));
}

void PorterControl::GetSpeedChange(const SendPayload<SendType::PorterSpeed>& speed) {
    SetSpeedSmoke(speed.fast);
}
