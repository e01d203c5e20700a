#include "factory/ContainersControl.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "factory/ChocolateControl.h"
#include "factory/ConveyorMgr.h"
#include "factory/FactoryUtil.h"
#include "factory/LineRouting.h"
#include "factory/MoldControl.h"
#include "factory/ProcessControl.h"
#include "player/LabelText.h"

CL_REGISTER_COMPONENT(ContainersControl);

namespace {
constexpr const char* kOwner = "ContainersControl";
}

void ContainersControl::Start() {
    bh = LineEntryNumber(GetNode(), kOwner);
    numtxt = FactoryUtil::Find(GetNode(), "Canvas/Text", kOwner);
    engine::Node* line = FactoryUtil::Ancestor(GetNode(), 2);
    engine::Node* mold = FactoryUtil::Find(line, "moldingMachine/Mold", kOwner);
    moldControl = mold ? mold->GetComponent<MoldControl>() : nullptr;
    engine::Node* process = FactoryUtil::Find(line, "processMachine/Process", kOwner);
    processControl = process ? process->GetComponent<ProcessControl>() : nullptr;
    ReSetUI();
}

void ContainersControl::Update() {
    const MoldControl* mold = moldControl.Get();
    const ProcessControl* process = processControl.Get();
    // The mold's staff adds 15 % per level; the processing machine's staff then speeds the
    // whole line by its shown 20 % per level.
    chocolateSpeednow =
        (chocolateSpeed + (mold ? mold->GetSpeed() : 0.0f)) * (1.0f + (process ? process->GetSpeed() : 0.0f));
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
    // A taken item goes into the bin: its riding pair returns to the pool.
    RouteArrival(other, bh, shunt, [this](ChocolateControl& item) {
        item.Discard();
        ++nowNum;
        ReSetUI();
    });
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
