/*
 * Runs a line's output table: belt items become flying pieces that land in its slots, and the
 * player or porters at the sign draw them off again, one each per tick. nowNum counts the filled
 * slots, which run from the first without gaps, and inFlight_ counts pieces still in the air. New
 * pieces are accepted only while the two together stay below maxNum, which follows the staff
 * level. Start has to collect the slots and set up the pay pad before Update may drive that pad.
 */
#include "factory/DisplayControl.h"

#include "framework/Contact.h"

#include <algorithm>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Tween.h"
#include "factory/ChocolateControl.h"
#include "factory/ChocolateDisplayControl.h"
#include "factory/FactoryMgr.h"
#include "factory/FactoryUtil.h"
#include "factory/PorterControl.h"
#include "framework/EMath.h"
#include "framework/LevelMgr.h"
#include "framework/ObjectPool.h"
#include "framework/SoundMgr.h"
#include "framework/TriggerProxy.h"
#include "framework/WorldKey.h"
#include "market/MarketMgr.h"
#include "player/CameraMgr.h"
#include "player/ChocolateEndControl.h"
#include "player/LabelText.h"
#include "player/PayPad.h"
#include "player/PlayerControl.h"

CL_REGISTER_COMPONENT(DisplayControl);

namespace {
constexpr const char* kOwner = "DisplayControl";
constexpr const char* kToPlayer = "MoveChocolate2Player";
constexpr const char* kToPorter = "MoveChocolate2Porter";
constexpr int kTipNoShelf = 1;

const char* FlyingAsset() {
    return LevelMgr::Instance().level() == 0 ? "ChocolateEnd" : "ChocolateEnd 1";
}
}  // namespace

DisplayControl::DisplayControl() {
    // Binds the names that InvokeRepeating and CancelInvoke use below; both sides must keep using
    // the same constants.
    BindMethod(kToPlayer, [this] { MoveChocolate2Player(); });
    BindMethod(kToPorter, [this] { MoveChocolate2Porter(); });
}

void DisplayControl::Start() {
    engine::Node* table = GetNode();
    engine::Node* parent = table->Parent();
    // 0 marks a table without a line number, and MoveChocolate2Player serves nothing from it.
    nowbh = FactoryUtil::NameNumber(FactoryUtil::Ancestor(table, 3), 1, FactoryMgr::LineCount, kOwner)
                .value_or(0);
    if (engine::Node* models = FactoryUtil::Find(parent, "DisplayModel", kOwner))
        for (const auto& m : models->Children()) ModelList.emplace_back(m.get());
    engine::Node* sign = FactoryUtil::Find(parent, "upgradeSign", kOwner);
    triggerProxy = sign ? sign->GetComponent<TriggerProxy>() : nullptr;
    if (TriggerProxy* p = triggerProxy.Get()) {
        proxyLinks_.push_back(p->Entered.Connect([this](engine::Node& n) { staff.pad.OnEnter(n); }));
        proxyLinks_.push_back(p->Exited.Connect([this](engine::Node& n) { staff.pad.OnExit(n); }));
    }
    if (engine::Node* slots = FactoryUtil::Find(table, "production", kOwner))
        for (const auto& s : slots->Children()) {
            productionSum.emplace_back(s.get());
            s->SetActive(false);
        }
    numtext = FactoryUtil::Find(table, "sign/num", kOwner);

    StaffLevel::Options o;
    o.owner = kOwner;
    o.kind = PayPadKind::LumpSumUpgrade;
    o.LvMoney = LvMoney;
    o.moneyKey = WorldKey::Of(DISPLAYMONEY, nowbh);
    o.lvKey = WorldKey::Of(DISPLAYLV, nowbh);
    o.panelParent = parent;
    o.lvLabelShift = 1;
    o.tweenPanel = true;
    o.hideAtTop = true;
    o.padNode = sign;
    o.fxParent = table;
    o.fxScale = 2.0f;
    o.speedLabel = [](int level) {
        return "Capacity:\n" + std::to_string(BaseCapacity + CapacityPerLv * level);
    };
    o.onLevel = [this](int level) { ApplyLevel(level); };
    staff.lvSum = ModelList;
    // The slots must be collected by now: ApplyLevel caps maxNum at their number, so with an empty
    // list the table would have no room.
    staff.Init(*this, std::move(o));
    started_ = true;
    ReSetUI();
}

void DisplayControl::Update() {
    if (started_) staff.pad.Update();
}

// Also called after each change of nowNum, with an unchanged level, to refresh the label. If the
// level allowed 12 pieces but the table had 10 slots, maxNum would be 10.
void DisplayControl::ApplyLevel(int level) {
    maxNum = BaseCapacity + CapacityPerLv * std::clamp(level, 0, StaffLevel::TopLv);
    // Never more room than slots to show it in.
    maxNum = std::min(maxNum, static_cast<int>(productionSum.size()));
    LabelText::Set(numtext.Get(), std::to_string(nowNum) + "/" + std::to_string(maxNum));
}

void DisplayControl::ReSetUI() {
    staff.ReSetUI();
    ApplyLevel(staff.Lv());
}

void DisplayControl::OnTriggerEnterProduction(engine::Node& other) {
    if (other.tag != Contact::ChocolateTag) return;
    auto* item = other.GetComponent<ChocolateControl>();
    if (!item) return;
    // Position and item code are read while the item is still riding; Discard then sends its node
    // back to the pool.
    AddChorolate(other.Position(), item->nowbh);
    // Taken off the belt whether or not the table had room: an item arriving at a full table is lost.
    item->Discard();
}

void DisplayControl::AddChorolate(glm::vec3 StartPos, int bh) {
    // Pieces in the air already have a claim on the next slots. With 3 landed and 2 flying, the
    // new one aims at index 5, the sixth slot.
    const int target = nowNum + inFlight_;
    if (target >= maxNum || target >= static_cast<int>(productionSum.size())) return;
    engine::Node* slot = productionSum[static_cast<size_t>(target)].Get();
    engine::Node* flying = ObjectPool::Instance().Get("Factory", FlyingAsset(), false);
    if (!flying || !slot) {
        if (flying) ObjectPool::Instance().Recycle(flying, true);
        return;
    }
    if (auto* view = flying->GetComponent<ChocolateEndControl>()) view->OnStart(bh);
    flying->SetPosition(StartPos);
    flying->SetRotation(slot->Rotation());
    ++inFlight_;
    const glm::vec3 end = slot->Position();
    // Handles, because the piece or the table may be gone before the flight ends. The piece is
    // recycled on completion even if the table no longer exists.
    engine::Handle<engine::Node> flyH(flying);
    engine::Handle<DisplayControl> self(this);
    engine::Tween::Float([] { return 0.0f; },
                         [flyH, StartPos, end](float t) {
                             if (engine::Node* f = flyH.Get())
                                 f->SetPosition(EMath::Parabola(StartPos, end, 1.0f, t));
                         },
                         1.0f, FlySeconds)
        .SetEase(engine::Ease::Linear)
        .SetTarget(GetNode())
        .OnComplete([flyH, self] {
            if (engine::Node* f = flyH.Get()) ObjectPool::Instance().Recycle(f, true);
            if (DisplayControl* d = self.Get()) d->Land();
        });
}

// Fills the first free slot rather than the one the piece aimed at. If it took off for index 3 and
// one piece was taken meanwhile, nowNum is 2 and it appears at index 2, so no gap opens.
void DisplayControl::Land() {
    inFlight_ = std::max(inFlight_ - 1, 0);
    if (nowNum < static_cast<int>(productionSum.size()))
        FactoryUtil::Show(productionSum[static_cast<size_t>(nowNum)], true);
    nowNum = std::min(nowNum + 1, static_cast<int>(productionSum.size()));
    ApplyLevel(staff.Lv());
}

// Takes the last filled slot, so the rest stay without gaps, and flies a piece to `trans`. Returns
// the item code, or -1 with nothing changed when the table is empty or there is no destination.
int DisplayControl::DecreaseChorolate(engine::Node* trans) {
    if (nowNum <= 0 || !trans) return -1;
    engine::Node* slot = productionSum[static_cast<size_t>(nowNum - 1)].Get();
    auto* slotView = slot ? slot->GetComponent<ChocolateDisplayControl>() : nullptr;
    const int code = slotView ? slotView->nowbh : 2 * nowbh + 1;
    // The piece shares the parent of its destination, so the flight runs in the carrier's local
    // space and keeps up while the carrier walks.
    engine::Node* flying = ObjectPool::Instance().GetGO("Factory", FlyingAsset(), trans->Parent(), false);
    if (slot) slot->SetActive(false);
    --nowNum;
    ApplyLevel(staff.Lv());
    if (!flying) return code;
    if (auto* view = flying->GetComponent<ChocolateEndControl>()) view->OnStart(code);
    if (slot) {
        flying->SetPosition(slot->Position());
        flying->SetRotation(slot->Rotation());
    }
    // Read after the piece was put at the slot in world space, which turns that place into the
    // same local space as `to`.
    const glm::vec3 from = flying->LocalPosition();
    const glm::vec3 to = trans->LocalPosition();
    engine::Handle<engine::Node> flyH(flying);
    engine::Handle<engine::Node> transH(trans);
    engine::Tween::LocalRotate(flying, trans->LocalRotation(), TurnSeconds);
    engine::Tween::Float([] { return 0.0f; },
                         [flyH, from, to](float t) {
                             if (engine::Node* f = flyH.Get())
                                 f->SetLocalPosition(EMath::Parabola(from, to, 1.0f, t));
                         },
                         1.0f, FlySeconds)
        .SetEase(engine::Ease::Linear)
        .SetTarget(flying)
        .OnComplete([flyH, transH] {
            if (engine::Node* f = flyH.Get()) ObjectPool::Instance().Recycle(f, true);
            FactoryUtil::Show(transH, true);
        });
    return code;
}

void DisplayControl::OnTriggerEnterSign(engine::Node& other) {
    if (other.tag == Contact::PorterTag) {
        PorterControl* porter = other.GetComponent<PorterControl>();
        if (!porter || porter->bh != nowbh) return;
        const engine::Handle<PorterControl> h(porter);
        // A porter is listed once, however often its contact is reported; a second entry would
        // give it two pieces per tick.
        if (std::find(porterControls.begin(), porterControls.end(), h) != porterControls.end()) return;
        porterControls.push_back(h);
        // The first porter starts the shared timer. Later ones join it without a restart, which
        // would delay those already waiting.
        if (porterControls.size() == 1) {
            CancelInvoke(kToPorter);
            InvokeRepeating(kToPorter, PickTick, PickTick);
        }
        return;
    }
    if (!PayPad::IsPlayerBody(other)) return;
    tipOnce = true;
    playerControl = other.GetComponent<PlayerControl>();
    // Cancelled first, so a repeated enter leaves one timer running and not two.
    CancelInvoke(kToPlayer);
    InvokeRepeating(kToPlayer, PickTick, PickTick);
}

void DisplayControl::OnTriggerExitSign(engine::Node& other) {
    if (other.tag == Contact::PorterTag) {
        const engine::Handle<PorterControl> h(other.GetComponent<PorterControl>());
        // Handles of porters that no longer exist go too; left in the list, they would keep the
        // timer running with nobody to serve.
        std::erase_if(porterControls, [&h](const auto& p) { return !p || p == h; });
        if (porterControls.empty()) CancelInvoke(kToPorter);
        return;
    }
    if (!PayPad::IsPlayerBody(other)) return;
    tipOnce = false;
    CancelInvoke(kToPlayer);
}

void DisplayControl::MoveChocolate2Porter() {
    // Works on a copy, so porters entering or leaving during the loop cannot upset it. Each gets
    // at most one piece per tick, in order of arrival.
    const std::vector<engine::Handle<PorterControl>> at = porterControls;
    for (const auto& h : at) {
        PorterControl* porter = h.Get();
        if (!porter || porter->porterCarryCondition == PorterCarryCondition::full) continue;
        const auto& slots = porter->Slots();
        // The porter's count is also the index of its next free slot: with 2 carried, the piece
        // flies to index 2.
        if (porter->nowNum < 0 || porter->nowNum >= static_cast<int>(slots.size())) continue;
        engine::Node* trans = slots[static_cast<size_t>(porter->nowNum)].Get();
        const int code = DecreaseChorolate(trans);
        if (code < 0) return;  // the table is empty
        porter->IsCarryChocolate(code);
        // The slot shows once the flying chocolate lands in it.
        if (trans) trans->SetActive(false);
    }
}

void DisplayControl::MoveChocolate2Player() {
    PlayerControl* pc = playerControl.Get();
    // Number 0 has to stop here, since nowbh - 1 below would wrap to a huge index.
    if (!pc || nowbh == 0) return;
    if (pc->playerCondition == PlayerCondition::CarryCocoa ||
        pc->playerCondition == PlayerCondition::CarryFlyCocoa || pc->SearchChocolateMax())
        return;
    const auto& market = MarketMgr::Instance();
    if (nowbh != 1 && market.chocolateNum()[static_cast<size_t>(nowbh - 1)] <= 0) {
        // The camera move and tip come once per visit to the sign, as entering it sets tipOnce
        // again. Later ticks still hand out nothing while the entry stays at 0.
        if (!tipOnce) return;
        if (engine::Node* shelf = market.GetDisplayZero(nowbh))
            CameraMgr::Instance().MoveToOther(shelf, 1.0f);
        FactoryMgr::Instance().ShowTip.Emit(kTipNoShelf);
        tipOnce = false;
        return;
    }
    const int world = LevelMgr::Instance().level();
    // The slot set has to belong to the same world as the piece FlyingAsset picks.
    const auto& slots = world == 0 ? pc->ChocolateEnds : pc->ChocolateEnds1;
    const int carried = pc->nowChocolateNum();
    if (carried < 0 || carried >= static_cast<int>(slots.size())) return;
    engine::Node* trans = slots[static_cast<size_t>(carried)].Get();
    const int code = DecreaseChorolate(trans);
    // The table had nothing to give, so the player's load, the sound and the slot stay as they
    // were.
    if (code < 0) return;
    pc->IsCarryChocolate(code);
    SoundMgr::Play("stack", pc->GetNode()->Position());
    // The slot shows once the flying chocolate lands in it.
    if (trans) trans->SetActive(false);
}
