/*
 * Runs one farmer slot: it brings back a hired farmer when the slot is built, hires or upgrades on
 * a new level, and passes level and boost on to the farmer. The farmer comes from the object pool
 * and is held by handles, which are tested before use. nowSpeed carries the level and SpeedRate
 * the boost; a change to either takes effect only through SetSpeed.
 */
#include "garden/EmployFarmerControl.h"

#include "engine/core/Log.h"
#include "framework/ObjectPool.h"
#include "garden/AttrackControl_Farmer.h"
#include "garden/FarmerControl.h"
#include "garden/GardenMgr.h"
#include "player/AnimatorParams.h"
#include "player/CameraMgr.h"

namespace {
/// Walking speed at level 1, the animation's own pace.
constexpr float kBaseAnimSpeed = 3.5f;
/// Seconds before the level-up effect.
constexpr float kFxDelay = 0.7f;
}  // namespace

EmployFarmerControl::EmployFarmerControl(int _bh)
    : StaffSlot(_bh, FARMEREMPLOYLV, FARMEREMPLOYMONEY, LvMoney) {
    moneyMax = LvMoney[static_cast<size_t>(Lv())];
    if (Lv() > 0) GetOneFarmer();
}

void EmployFarmerControl::GetOneFarmer() {
    engine::Node* root = GardenMgr::Instance().GardenF.Get();
    if (!root) {
        engine::Log::Warning("EmployFarmerControl: no garden to put the farmer in");
        return;
    }
    engine::Node* farmer = ObjectPool::Instance().GetGO("garden", "farmer", root, false);
    if (!farmer) return;  // the pool logged the missing asset
    farmer->SetPosition(StartPos);
    Farmer = farmer;
    farmerControl = farmer->GetComponent<FarmerControl>();
    if (FarmerControl* fc = farmerControl.Get()) {
        // OnStart must come first: it finds the agent and the chopping range that the next lines
        // read.
        fc->OnStart(bh());
        agent = fc->m_Agent;
        if (auto* reach = fc->attrackControl_Farmer.Get()) reach->OnceAttrackTimes = Lv();
    } else {
        engine::Log::Warningf("EmployFarmerControl: {} has no FarmerControl", farmer->Path());
    }
    nowSpeed = 3.0f + 0.5f * static_cast<float>(Lv());
    SetSpeed();
}

void EmployFarmerControl::SetSpeed() {
    FarmerControl* fc = farmerControl.Get();
    if (!fc) return;
    // The threshold lies between the two rates, 1 and 2, so smoke shows only during the boost.
    fc->SetSpeedSmoke(SpeedRate > 1.5f);
    if (engine::NavAgent* a = agent.Get()) a->speed = nowSpeed * SpeedRate;
    // At level 3 nowSpeed is 4.5; boosted, the agent's speed is 9 and "movespeed" is 9 / 3.5,
    // about 2.57.
    AnimatorParams::SetFloat(fc->animator.Get(), "movespeed", SpeedRate * nowSpeed / kBaseAnimSpeed);
}

void EmployFarmerControl::FarmerEmployLv(int value) {
    if (!AcceptsLv(value)) return;
    // Stored before the farmer is created, because GetOneFarmer reads Lv() for the speed and the
    // hit strength.
    StoreLv(value);
    if (value == 1) {
        GetOneFarmer();
        nowSpeed = 3.5f;
        SetSpeed();
    } else {
        nowSpeed = 3.0f + 0.5f * static_cast<float>(value);
        SetSpeed();
        if (FarmerControl* fc = farmerControl.Get()) {
            if (auto* reach = fc->attrackControl_Farmer.Get()) reach->OnceAttrackTimes = value;
            fc->AddFxLv(kFxDelay);
        }
    }
    StoreMoney(PriceAt(value - 1));
}

void EmployFarmerControl::UpSpeed() {
    SpeedRate = 2.0f;
    SetSpeed();
}

void EmployFarmerControl::ReSpeed() {
    SpeedRate = 1.0f;
    SetSpeed();
}

void EmployFarmerControl::CameraMoveToOther() {
    if (engine::Node* f = Farmer.Get()) CameraMgr::Instance().MoveToOther(f, 60.0f);
}
