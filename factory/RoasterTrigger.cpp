/*
 * Connects two trigger proxies on other nodes to the roaster: the sign's contacts feed the staff
 * level's pad, the zone's contacts change items and count them. That count drives smoke and light,
 * which stay on while at least one item is inside. Start finds the nodes, makes the connections
 * and only then initialises the staff level; Update keeps the pad running from there. The smaller
 * roasterControl changes items in the same way but keeps no count.
 */
#include "factory/RoasterTrigger.h"

#include "framework/Contact.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "factory/ChocolateControl.h"
#include "factory/FactoryUtil.h"
#include "framework/TriggerProxy.h"
#include "framework/WorldKey.h"

CL_REGISTER_COMPONENT(RoasterTrigger);
CL_REGISTER_COMPONENT(roasterControl);

namespace {
constexpr const char* kOwner = "RoasterTrigger";
}

RoasterTrigger::RoasterTrigger() = default;

void RoasterTrigger::Start() {
    engine::Node* self = GetNode();
    engine::Node* parent = self->Parent();
    engine::Node* hall = FactoryUtil::Ancestor(self, 2);
    FxSmoke = FactoryUtil::Find(self, "Smoke", kOwner);
    Fxlight = FactoryUtil::Find(self, "light", kOwner);
    engine::Node* sign = FactoryUtil::Find(hall, "disintegrator/upgradeSign", kOwner);
    UpGradeSign = sign ? sign->GetComponent<TriggerProxy>() : nullptr;
    engine::Node* zone = FactoryUtil::Find(parent, "RoasterChocolate", kOwner);
    ChocoTrigger = zone ? zone->GetComponent<TriggerProxy>() : nullptr;
    // A missing sign or zone just leaves its contacts unconnected; the rest of the roaster still
    // starts.
    if (TriggerProxy* p = UpGradeSign.Get()) {
        proxyLinks_.push_back(p->Entered.Connect([this](engine::Node& n) { staff.pad.OnEnter(n); }));
        proxyLinks_.push_back(p->Exited.Connect([this](engine::Node& n) { staff.pad.OnExit(n); }));
    }
    if (TriggerProxy* z = ChocoTrigger.Get()) {
        proxyLinks_.push_back(z->Entered.Connect([this](engine::Node& n) { OnChocoEnter(n); }));
        proxyLinks_.push_back(z->Exited.Connect([this](engine::Node& n) { OnChocoExit(n); }));
    }
    for (int i = 1; i <= 5; ++i)
        if (engine::Node* mark = self->Find("lv" + std::to_string(i))) staff.lvSum.emplace_back(mark);
    // The grinder's marks are taken in child order, and their list index is the level they show
    // at, so reordering those children changes which mark appears.
    if (engine::Node* grinder = hall ? hall->Find("disintegrator") : nullptr)
        for (const auto& c : grinder->Children())
            if (c->Name().find("lv") != std::string::npos) staff.lvSum2.emplace_back(c.get());
    FxActive(false);

    StaffLevel::Options o;
    o.owner = kOwner;
    o.kind = PayPadKind::LumpSumUpgrade;
    o.LvMoney = LvMoney;
    o.moneyKey = WorldKey::Of(ROASTEREMPLOYMONEY);
    o.lvKey = WorldKey::Of(ROASTERMPLOYLV);
    o.panelParent = self;
    o.lvLabelShift = 1;
    o.tweenPanel = true;
    o.hideAtTop = true;
    o.padNode = sign;
    o.fxAsset = "levelUpFX";
    o.fxPosition = glm::vec3(0.0f, 0.0f, -4.45f);
    o.aniNode = parent;
    // The target is computed later, whenever the coins need it, so it goes through a handle: if
    // the node is gone by then, the offset is taken from the origin.
    engine::Handle<engine::Node> selfH(self);
    o.coinTarget = [selfH] {
        engine::Node* n = selfH.Get();
        return (n ? n->Position() : glm::vec3(0.0f)) + glm::vec3(-5.0f, 0.0f, 0.0f);
    };
    staff.Init(*this, std::move(o));
    started_ = true;
}

void RoasterTrigger::Update() {
    if (started_) staff.pad.Update();
}

void RoasterTrigger::FxActive(bool active) {
    FactoryUtil::Show(FxSmoke, active);
    FactoryUtil::Show(Fxlight, active);
}

void RoasterTrigger::AddFxLv(float waitTime) {
    (void)waitTime;
    AddFxLvTrue();
}

void RoasterTrigger::OnChocoEnter(engine::Node& other) {
    if (other.tag != Contact::ChocolateTag) return;
    // The item code needs a ChocolateControl, but the count below goes by tag alone, as it does on
    // exit, so enters and leaves match.
    if (auto* item = other.GetComponent<ChocolateControl>()) item->ChangeCondition(1);
    ++num;
    FxActive(true);
}

void RoasterTrigger::OnChocoExit(engine::Node& other) {
    if (other.tag != Contact::ChocolateTag) return;
    if (num <= 0) return;  // a leave without its enter (started inside) changes nothing
    --num;
    // With two items inside, the first to leave brings num from 2 to 1 and the effects stay; the
    // second brings it to 0 and ends them.
    if (num == 0) FxActive(false);
}

void roasterControl::OnTriggerEnter(engine::Node& other) {
    if (other.tag != Contact::ChocolateTag) return;
    if (auto* item = other.GetComponent<ChocolateControl>()) item->ChangeCondition(1);
}
