/*
 * Keeps one porter in step with its slot's stored level. A hired slot spawns the porter from the
 * object pool, and an accepted level change sets its walking speed and load anew. Speed is the
 * level's base times a boost factor and goes to both the nav agent and the walk animation. The
 * porter's parts are held in handles that are tested before use.
 */
#include "factory/EmployPorterControl.h"

#include "engine/core/Log.h"
#include "factory/PorterControl.h"
#include "framework/ObjectPool.h"
#include "framework/Send.h"
#include "garden/GardenMgr.h"
#include "player/AnimatorParams.h"
#include "player/CameraMgr.h"

namespace {
/// Walking speed at level 1, the animation's own pace.
constexpr float kBaseAnimSpeed = 4.5f;
/// Seconds before the level-up effect.
constexpr float kFxDelay = 0.7f;
}  // namespace

EmployPorterControl::EmployPorterControl(int _bh)
    : StaffSlot(_bh, PORTEREMPLOYLV, PORTEREMPLOYMONEY, LvMoney) {
    moneyMax = LvMoney[static_cast<size_t>(Lv())];
    if (Lv() > 0) GetOneSeller();
}

// The level must be stored before this runs, since load and speed are read from it: level 3 gives
// load 3 and speed 4 + 0.5 x 3 = 5.5.
void EmployPorterControl::GetOneSeller() {
    engine::Node* root = GardenMgr::Instance().GardenF.Get();
    if (!root) {
        engine::Log::Warning("EmployPorterControl: no garden root to put the porter in");
        return;
    }
    engine::Node* porter = ObjectPool::Instance().GetGO("Factory", "porter", root, false);
    if (!porter) return;  // the pool logged the missing asset
    porter->SetPosition(StartPos);
    Porter = porter;
    porterControl = porter->GetComponent<PorterControl>();
    if (PorterControl* pc = porterControl.Get())
        pc->bh = bh();
    else
        engine::Log::Warningf("EmployPorterControl: {} has no PorterControl", porter->Path());
    agent = porter->GetComponent<engine::NavAgent>();
    animator = AnimatorParams::Find(porter);
    SetCapacity(Lv());
    nowSpeed = 4.0f + 0.5f * static_cast<float>(Lv());
    SetSpeed();
}

void EmployPorterControl::SetCapacity(int level) {
    if (PorterControl* pc = porterControl.Get()) {
        pc->maxNum = level;
        pc->ReSetUI();
    }
}

// At level 5 with the boost the agent gets 6.5 x 2 = 13 and the animation 13 / 4.5, about 2.9, so
// the steps keep pace with the walk. Before hiring nothing is applied, but SpeedRate is kept and
// takes effect when the porter is created.
void EmployPorterControl::SetSpeed() {
    if (!Porter) return;
    Send::SendMsg<SendType::PorterSpeed>({.fast = SpeedRate > 1.5f});
    if (engine::NavAgent* a = agent.Get()) a->speed = nowSpeed * SpeedRate;
    AnimatorParams::SetFloat(animator.Get(), "movespeed", SpeedRate * nowSpeed / kBaseAnimSpeed);
}

void EmployPorterControl::PorterEmployLv(int value) {
    if (!AcceptsLv(value)) return;
    StoreLv(value);
    if (value == 1) {
        GetOneSeller();
        nowSpeed = 4.5f;
        SetSpeed();
        SetCapacity(1);
    } else {
        nowSpeed = 4.0f + 0.5f * static_cast<float>(value);
        SetSpeed();
        SetCapacity(value);
        if (PorterControl* pc = porterControl.Get()) pc->AddFxLv(kFxDelay);
    }
    StoreMoney(PriceAt(value - 1));
}

void EmployPorterControl::UpSpeed() {
    SpeedRate = 2.0f;
    SetSpeed();
}

void EmployPorterControl::ReSpeed() {
    SpeedRate = 1.0f;
    SetSpeed();
}

void EmployPorterControl::CameraMoveToOther() {
    if (engine::Node* p = Porter.Get()) CameraMgr::Instance().MoveToOther(p, 60.0f);
}
