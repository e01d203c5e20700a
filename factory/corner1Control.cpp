#include "factory/corner1Control.h"
#include "framework/Contact.h"

#include "engine/assets/ComponentRegistry.h"
#include "factory/ChocolateControl.h"
#include "factory/ConveyorMgr.h"
#include "factory/FactoryMgr.h"
#include "factory/FactoryUtil.h"
#include "factory/LineRouting.h"
#include "framework/Send.h"

CL_REGISTER_COMPONENT(corner1Control);

void corner1Control::Load(const nlohmann::json& params) {
    (void)params;
}

void corner1Control::Start() {
    bh = FactoryUtil::NameNumber(FactoryUtil::Ancestor(GetNode(), 3), 1, FactoryMgr::LineCount,
                                 "corner1Control")
             .value_or(0);
    corner1 = FactoryUtil::Find(GetNode(), "mech_corner_1", "corner1Control");
    corner2 = FactoryUtil::Find(GetNode(), "mech_corner_2", "corner1Control");
    Send::RegisterMsg(SendType::FactoryLvChange, BroadcastCallBack(this, &corner1Control::OnFactoryLvChange));
    SetView();
}

void corner1Control::OnDestroy() {
    Send::UnregisterMsg(SendType::FactoryLvChange,
                        BroadcastCallBack(this, &corner1Control::OnFactoryLvChange));
}

void corner1Control::OnFactoryLvChange(const MsgArgs& payload) {
    (void)payload;
    SetView();
}

void corner1Control::SetView() {
    const bool last = bh == FactoryMgr::Instance().FactoryLv();
    FactoryUtil::Show(corner1, last);
    FactoryUtil::Show(corner2, !last);
}

void corner1Control::OnTriggerEnter(engine::Node& other) {
    if (other.tag != Contact::ChocolateTag || bh == 0) return;
    auto* item = other.GetComponent<ChocolateControl>();
    if (!item) return;
    shunt = item->ShuntNum == bh;
    switch (RouteAtLine(bh, FactoryMgr::Instance().FactoryLv(), item->ShuntNum)) {
        case LineRoute::PassOn:
            item->ChangeSpline(ConveyorMgr::Instance().Spline(2 * bh + 1));
            break;
        case LineRoute::Take:
            item->ChangRotate(false);
            item->ChangeSpline(ConveyorMgr::Instance().Spline(2 * bh));
            break;
        case LineRoute::Discard:
            item->Discard();
            break;
    }
}
