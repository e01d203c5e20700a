/*
 * Hands each arriving body to RouteArrival, with a callback that moves a taken item onto the
 * line's belt. Separately, it keeps two corner models in step with the factory level, of which one
 * is shown at a time.
 */
#include "factory/corner1Control.h"

#include "engine/assets/ComponentRegistry.h"
#include "factory/ChocolateControl.h"
#include "factory/ConveyorMgr.h"
#include "factory/FactoryMgr.h"
#include "factory/FactoryUtil.h"
#include "factory/LineRouting.h"
#include "framework/Send.h"

CL_REGISTER_COMPONENT(corner1Control);

void corner1Control::Start() {
    bh = LineEntryNumber(GetNode(), "corner1Control");
    corner1 = FactoryUtil::Find(GetNode(), "mech_corner_1", "corner1Control");
    corner2 = FactoryUtil::Find(GetNode(), "mech_corner_2", "corner1Control");
    levelListener_ = Send::Listen<SendType::FactoryLvChange>([this](const auto&) { SetView(); });
    // The listener reports only later level changes, so the first view is set by hand.
    SetView();
}

void corner1Control::OnDestroy() {
    // The listener captures this object, so it must not outlive it.
    levelListener_.Disconnect();
}

void corner1Control::SetView() {
    const bool last = bh == FactoryMgr::Instance().FactoryLv();
    FactoryUtil::Show(corner1, last);
    FactoryUtil::Show(corner2, !last);
}

void corner1Control::OnTriggerEnter(engine::Node& other) {
    // A taken item turns straight onto the line's own belt, keeping its speed.
    RouteArrival(other, bh, shunt, [this](ChocolateControl& item) {
        item.ChangRotate(false);
        item.ChangeSpline(ConveyorMgr::Instance().Spline(2 * bh));
    });
}
