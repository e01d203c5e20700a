#include "factory/ContainersControl.h"
#include "framework/Contact.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "factory/ChocolateControl.h"
#include "factory/ConveyorMgr.h"
#include "factory/FactoryMgr.h"
#include "factory/FactoryUtil.h"
#include "factory/LineRouting.h"
#include "factory/MoldControl.h"
#include "player/LabelText.h"

CL_REGISTER_COMPONENT(ContainersControl);

void ContainersControl::Load(const nlohmann::json& params) {
    (void)params;
}

void ContainersControl::Start() {
    bh = FactoryUtil::NameNumber(FactoryUtil::Ancestor(GetNode(), 3), 1, FactoryMgr::LineCount,
                                 "ContainersControl")
             .value_or(0);
    numtxt = FactoryUtil::Find(GetNode(), "Canvas/Text", "ContainersControl");
    engine::Node* mold =
        FactoryUtil::Find(FactoryUtil::Ancestor(GetNode(), 2), "moldingMachine/Mold", "ContainersControl");
    moldControl = mold ? mold->GetComponent<MoldControl>() : nullptr;
    ReSetUI();
}

void ContainersControl::Update() {
    const MoldControl* mold = moldControl.Get();
    chocolateSpeednow = chocolateSpeed + (mold ? mold->GetSpeed() : 0.0f);
    if (nowNum <= 0) return;
    if (nowTime < maxTime) {
        engine::Scene* scene = GetScene();
        nowTime += chocolateSpeednow * (scene ? scene->Time().deltaTime : 0.0f);
        return;
    }
    Release();
    nowTime = 0.0f;
}

void ContainersControl::OnTriggerEnter(engine::Node& other) {
    if (other.tag != Contact::ChocolateTag || bh == 0) return;
    auto* item = other.GetComponent<ChocolateControl>();
    if (!item) return;
    shunt = item->ShuntNum == bh;
    switch (RouteAtLine(bh, FactoryMgr::Instance().FactoryLv(), item->ShuntNum)) {
        case LineRoute::PassOn:
            item->ChangeSpline(ConveyorMgr::Instance().Spline(2 * bh + 1));
            break;
        case LineRoute::Take:
            item->Discard();
            ++nowNum;
            ReSetUI();
            break;
        case LineRoute::Discard:
            item->Discard();
            break;
    }
}

void ContainersControl::Release() {
    const glm::vec3 at = GetNode()->Position();
    ChocolateControl* item = ChocolateControl::Spawn(
        ConveyorMgr::Instance().Spline(2 * bh), chocolateSpeednow, at, at + glm::vec3(-1.0f, 0.0f, 0.0f));
    // An item that cannot ride is lost rather than retried every frame.
    if (item) item->ChangeCondition(1);
    --nowNum;
    ReSetUI();
}

void ContainersControl::ReSetUI() {
    LabelText::Set(numtxt.Get(), std::to_string(nowNum));
}
