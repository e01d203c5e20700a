/*
 * Animates a line's press in step with the item beneath it and runs the mold's staff upgrade.
 * Start finds the parts, connects the item zone to the PressFollow and the sign to the staff pad,
 * then sets up the staff level. From then on zone contacts switch the press on and off, and Update
 * poses it from the item's position and turns the item into the line's finished chocolate.
 */
#include "factory/MoldControl.h"

#include "framework/Contact.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/assets/ComponentRegistry.h"
#include "factory/ChocolateControl.h"
#include "factory/FactoryMgr.h"
#include "factory/FactoryUtil.h"
#include "framework/SoundMgr.h"
#include "framework/TriggerProxy.h"
#include "framework/WorldKey.h"

CL_REGISTER_COMPONENT(MoldControl);
CL_REGISTER_COMPONENT(MoldAniControl);

namespace {
constexpr const char* kOwner = "MoldControl";
}

void MoldControl::Start() {
    engine::Node* self = GetNode();
    engine::Node* parent = self->Parent();
    // A bad name leaves 0, with which Update never changes an item's code.
    bh =
        FactoryUtil::NameNumber(FactoryUtil::Ancestor(self, 3), 1, FactoryMgr::LineCount, kOwner).value_or(0);
    engine::Node* press = FactoryUtil::Find(self, "mech_5_root", kOwner);
    animator = press ? press->GetComponent<engine::Animator>() : nullptr;
    // Playback is frozen because Update sets the pose itself from the item's progress; a running
    // animator would drift away from the belt.
    if (engine::Animator* a = animator.Get()) a->speed = 0.0f;
    engine::Node* zone = FactoryUtil::Find(self, "Trigger", kOwner);
    ChocoaTrigger = zone ? zone->GetComponent<TriggerProxy>() : nullptr;
    engine::Node* sign = FactoryUtil::Find(parent, "upgradeSign", kOwner);
    UpGradeSign = sign ? sign->GetComponent<TriggerProxy>() : nullptr;
    engine::Node* smoke = FactoryUtil::Find(self, "moldFX", kOwner);
    smokeFx = smoke ? smoke->GetComponent<engine::ParticleEffect>() : nullptr;
    if (TriggerProxy* z = ChocoaTrigger.Get()) {
        proxyLinks_.push_back(z->Entered.Connect([this](engine::Node& n) {
            if (n.tag != Contact::ChocolateTag) return;
            // `this->` is needed: the local node `press` hides the member of that name.
            this->press.Enter(n, GetNode()->Position().x);
            SoundMgr::Play("machine", GetNode()->Position());
        }));
        proxyLinks_.push_back(z->Exited.Connect([this](engine::Node& n) {
            if (n.tag == Contact::ChocolateTag) this->press.isWorking = false;
        }));
    }
    if (TriggerProxy* p = UpGradeSign.Get()) {
        proxyLinks_.push_back(p->Entered.Connect([this](engine::Node& n) { staff.pad.OnEnter(n); }));
        proxyLinks_.push_back(p->Exited.Connect([this](engine::Node& n) { staff.pad.OnExit(n); }));
    }
    // Missing level models are skipped without a log, so these lists can hold fewer than five
    // entries.
    for (int i = 1; i <= 5; ++i) {
        if (engine::Node* m = self->Find("mech_5_root/lv" + std::to_string(i))) staff.lvSum.emplace_back(m);
        if (engine::Node* m = self->Find("Base/lv" + std::to_string(i))) staff.lvSum2.emplace_back(m);
    }
    StaffLevel::Options o;
    o.owner = kOwner;
    o.kind = PayPadKind::LumpSumUpgrade;
    o.LvMoney = LvMoney;
    o.moneyKey = WorldKey::Of(MOLDEREMPLOYMONEY, bh);
    o.lvKey = WorldKey::Of(MOLDERMPLOYLV, bh);
    o.panelParent = self;
    o.lvLabelShift = 1;
    o.tweenPanel = true;
    o.hideAtTop = true;
    o.padNode = sign;
    o.fxScale = 2.0f;
    o.aniNode = parent;
    staff.Init(*this, std::move(o));
    started_ = true;
}

void MoldControl::Update() {
    // Keeps the staff pad from being updated before staff.Init has run.
    if (!started_) return;
    if (press.isWorking) {
        // Progress comes from distance, not time: an item entering at x = 10 with the press at 8
        // gives 0.5 at x = 8 and 1 at x = 6.
        const float t = press.Progress();
        if (engine::Animator* a = animator.Get()) a->Play("working", 0, t);
        if (t > 0.5f) {
            if (engine::ParticleEffect* fx = smokeFx.Get()) fx->Play();
            if (ChocolateControl* item = press.chocolateControlNow.Get(); item && bh > 0)
                item->ChangeCondition(2 * bh + 1);
        }
    }
    staff.pad.Update();
}
