/*
 * Reads a line's number from the scene tree and applies RouteAtLine to items reaching that line's
 * entry, either switching their belt, handing them to the caller or discarding them.
 */
#include "factory/LineRouting.h"

#include "engine/core/Node.h"
#include "factory/ChocolateControl.h"
#include "factory/ConveyorMgr.h"
#include "factory/FactoryMgr.h"
#include "factory/FactoryUtil.h"
#include "framework/Contact.h"

int LineEntryNumber(const engine::Node* entry, std::string_view owner) {
    return FactoryUtil::NameNumber(FactoryUtil::Ancestor(entry, 3), 1, FactoryMgr::LineCount, owner)
        .value_or(0);
}

void RouteArrival(engine::Node& body, int line, bool& shunt,
                  const std::function<void(ChocolateControl&)>& take) {
    if (body.tag != Contact::ChocolateTag || line == 0) return;
    auto* item = body.GetComponent<ChocolateControl>();
    if (!item) return;
    // Written before routing, whatever the outcome; ignored bodies leave the caller's flag as it
    // was.
    shunt = item->ShuntNum == line;
    switch (RouteAtLine(line, FactoryMgr::Instance().FactoryLv(), item->ShuntNum)) {
        case LineRoute::PassOn:
            item->ChangeSpline(ConveyorMgr::Instance().Spline(2 * line + 1));
            break;
        case LineRoute::Take:
            take(*item);
            break;
        case LineRoute::Discard:
            item->Discard();
            break;
    }
}
