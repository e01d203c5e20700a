/*
 * Serves two kinds of visitor with one volume: chocolate-tagged bodies go to the press follower,
 * all others to the staff pad. A contact only starts or ends the following; Update turns the
 * item's progress into an animation pose and, past the centre, into the line's item code. Pad
 * contacts are dropped until Start has run, because Start binds the staff level.
 */
#include "factory/ProcessControl.h"

#include "framework/Contact.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "factory/ChocolateControl.h"
#include "factory/FactoryMgr.h"
#include "factory/FactoryUtil.h"
#include "framework/SoundMgr.h"
#include "framework/WorldKey.h"

CL_REGISTER_COMPONENT(ProcessControl);

namespace {
constexpr const char* kOwner = "ProcessControl";
}

void ProcessControl::Start() {
    engine::Node* self = GetNode();
    bh =
        FactoryUtil::NameNumber(FactoryUtil::Ancestor(self, 3), 1, FactoryMgr::LineCount, kOwner).value_or(0);
    engine::Node* pressNode = FactoryUtil::Find(self, "mech_6_root", kOwner);
    animator = pressNode ? pressNode->GetComponent<engine::Animator>() : nullptr;
    // Speed 0 keeps the clip from running on its own; Update poses it from the item's position
    // instead.
    if (engine::Animator* a = animator.Get()) a->speed = 0.0f;
    // Filled before Init, whose redraw picks the mark to show by list index: lv1 lands at entry 0
    // and so stands for level 0.
    for (int i = 1; i <= 5; ++i)
        if (engine::Node* m = self->Find("lv" + std::to_string(i))) staff.lvSum.emplace_back(m);
    StaffLevel::Options o;
    o.owner = kOwner;
    o.kind = PayPadKind::Instalment;
    o.LvMoney = LvMoney;
    o.moneyKey = WorldKey::Of(PROCESSEMPLOYMONEY, bh);
    o.lvKey = WorldKey::Of(PROCSEEERMPLOYLV, bh);
    o.panelParent = self;
    o.lvLabelShift = 0;
    o.tweenPanel = false;
    o.hideAtTop = false;
    o.fxScale = 2.0f;
    o.aniNode = self->Parent();
    staff.Init(*this, std::move(o));
    started_ = true;
}

void ProcessControl::Update() {
    if (!started_) return;
    if (press.isWorking) {
        const float t = press.Progress();
        if (engine::Animator* a = animator.Get()) a->Play("working", 0, t);
        if (t > 0.5f)
            if (ChocolateControl* item = press.chocolateControlNow.Get(); item && bh > 0)
                item->ChangeCondition(2 * bh + 1);
    }
    staff.pad.Update();
}

void ProcessControl::OnTriggerEnter(engine::Node& other) {
    if (other.tag == Contact::ChocolateTag) {
        press.Enter(other, GetNode()->Position().x);
        SoundMgr::Play("machine", GetNode()->Position());
        return;
    }
    if (started_) staff.pad.OnEnter(other);
}

void ProcessControl::OnTriggerExit(engine::Node& other) {
    if (other.tag == Contact::ChocolateTag) {
        press.isWorking = false;
        return;
    }
    if (started_) staff.pad.OnExit(other);
}
