/*
 * Makes each slot of an output table show its line's chocolate, and passes the contacts of the
 * table's two trigger volumes on to the DisplayControl on their parent node.
 */
#include "factory/ChocolateDisplayControl.h"

#include "engine/assets/ComponentRegistry.h"
#include "factory/DisplayControl.h"
#include "factory/FactoryMgr.h"
#include "factory/FactoryUtil.h"

CL_REGISTER_COMPONENT(ChocolateDisplayControl);
CL_REGISTER_COMPONENT(DisplayProductionTrigger);
CL_REGISTER_COMPONENT(DisplaySignTrigger);

void ChocolateDisplayControl::Awake() {
    const int line = FactoryUtil::NameNumber(FactoryUtil::Ancestor(GetNode(), 5), 1, FactoryMgr::LineCount,
                                             "ChocolateDisplayControl")
                         .value_or(1);
    nowbh = 2 * line + 1;
    condition.clear();
    for (const auto& c : GetNode()->Children()) condition.emplace_back(c.get());
    FactoryUtil::ShowOnly(condition, nowbh);
}

namespace {
// Null when there is no parent or it carries no DisplayControl; the callers then drop the contact.
DisplayControl* TableOf(const engine::Behaviour& b) {
    engine::Node* parent = b.GetNode()->Parent();
    return parent ? parent->GetComponent<DisplayControl>() : nullptr;
}
}  // namespace

void DisplayProductionTrigger::OnTriggerEnter(engine::Node& other) {
    if (DisplayControl* t = TableOf(*this)) t->OnTriggerEnterProduction(other);
}

void DisplaySignTrigger::OnTriggerEnter(engine::Node& other) {
    if (DisplayControl* t = TableOf(*this)) t->OnTriggerEnterSign(other);
}

void DisplaySignTrigger::OnTriggerExit(engine::Node& other) {
    if (DisplayControl* t = TableOf(*this)) t->OnTriggerExitSign(other);
}
