/*
 * Acts on chocolate-tagged bodies that carry a ChocolateControl: each gets ChangRotate(true)
 * first, then is discarded while the factory level is 0 or lower, or else moved to spline 1.
 */
#include "factory/corner0Control.h"

#include "framework/Contact.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "factory/ChocolateControl.h"
#include "factory/ConveyorMgr.h"
#include "factory/FactoryMgr.h"

CL_REGISTER_COMPONENT(corner0Control);

void corner0Control::OnTriggerEnter(engine::Node& other) {
    if (other.tag != Contact::ChocolateTag) return;
    auto* item = other.GetComponent<ChocolateControl>();
    if (!item) return;
    item->ChangRotate(true);
    if (FactoryMgr::Instance().FactoryLv() <= 0) {
        item->Discard();
        return;
    }
    item->ChangeSpline(ConveyorMgr::Instance().Spline(1));
}
