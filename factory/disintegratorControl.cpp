/*
 * Sets up an instalment-paid staff level on the node itself and passes the node's trigger contacts
 * and frame updates on to its pad. Contacts and updates are ignored until Start has bound that
 * pad.
 */
#include "factory/disintegratorControl.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "factory/FactoryUtil.h"
#include "framework/WorldKey.h"

CL_REGISTER_COMPONENT(disintegratorControl);

void disintegratorControl::Start() {
    engine::Node* self = GetNode();
    // Must come before Init, which shows the mark for the loaded level. A missing child is
    // skipped, which moves the later marks down one entry.
    for (int i = 1; i <= 5; ++i)
        if (engine::Node* mark = self->Find("lv" + std::to_string(i))) staff.lvSum.emplace_back(mark);
    StaffLevel::Options o;
    o.owner = "disintegratorControl";
    o.kind = PayPadKind::Instalment;
    o.LvMoney = LvMoney;
    o.moneyKey = WorldKey::Of(DISEREMPLOYMONEY);
    o.lvKey = WorldKey::Of(DISERMPLOYLV);
    o.panelParent = self;
    o.lvLabelShift = 0;
    o.tweenPanel = false;
    o.hideAtTop = false;
    o.fxScale = 5.0f;
    o.aniNode = self;
    staff.Init(*this, std::move(o));
    started_ = true;
}

void disintegratorControl::Update() {
    if (started_) staff.pad.Update();
}

void disintegratorControl::OnTriggerEnter(engine::Node& other) {
    if (started_) staff.pad.OnEnter(other);
}

void disintegratorControl::OnTriggerExit(engine::Node& other) {
    if (started_) staff.pad.OnExit(other);
}
