#include "factory/ChocolateControl.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/spline/SplineFollower.h"
#include "factory/ConveyorMgr.h"
#include "factory/FactoryMgr.h"
#include "framework/LevelMgr.h"
#include "framework/ObjectPool.h"

CL_REGISTER_COMPONENT(ChocolateControl);

void ChocolateControl::Load(const nlohmann::json& params) {
    (void)params;
}

ChocolateControl* ChocolateControl::Spawn(engine::Spline* spline, float speed, glm::vec3 followerPos,
                                          glm::vec3 modelPos) {
    if (!spline) return nullptr;
    auto& pool = ObjectPool::Instance();
    const int world = LevelMgr::Instance().level();
    engine::Node* follower = pool.Get("Factory", "FollowObj", false);
    engine::Node* model =
        follower ? pool.Get("Factory", world == 0 ? "Chocolate" : "Chocolate 1", false) : nullptr;
    auto* item = model ? model->GetComponent<ChocolateControl>() : nullptr;
    auto* f = follower ? follower->GetComponent<engine::SplineFollower>() : nullptr;
    if (!item || !f) {
        engine::Log::Warning("ChocolateControl: no follower or chocolate model to ride with");
        if (model) pool.Recycle(model, true);
        if (follower) pool.Recycle(follower, true);
        return nullptr;
    }
    follower->SetPosition(followerPos);
    f->followSpeed = speed;
    f->SetSpline(spline);
    f->SetDistance(0.0f);
    model->SetPosition(modelPos);
    model->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    item->OnStart(follower);
    FactoryMgr::Instance().AddChocolate(item);
    return item;
}

void ChocolateControl::OnStart(engine::Node* _EndTrans) {
    EndTrans = _EndTrans;
    splineFollower = _EndTrans ? _EndTrans->GetComponent<engine::SplineFollower>() : nullptr;
    if (!splineFollower) engine::Log::Warningf("ChocolateControl: {} has no follower", GetNode()->Path());
    condition.clear();
    for (const auto& c : GetNode()->Children()) {
        condition.emplace_back(c.get());
        c->SetActive(false);
    }
    nowbh = -1;
    stranded_ = 0.0f;
    ChangeCondition(0);
    if (engine::Node* f = EndTrans.Get()) GetNode()->SetPosition(f->Position());
}

void ChocolateControl::ChangeCondition(int bh) {
    if (bh == nowbh) return;
    if (bh < 0 || bh >= static_cast<int>(condition.size())) {
        engine::Log::Warningf("ChocolateControl: {} has no model for item code {}", GetNode()->Path(), bh);
        return;
    }
    for (const auto& m : condition)
        if (engine::Node* n = m.Get()) n->SetActive(false);
    if (engine::Node* n = condition[static_cast<size_t>(bh)].Get()) n->SetActive(true);
    nowbh = bh;
}

void ChocolateControl::ChangeSpline(engine::Spline* spline) {
    if (!spline) {
        // A belt the conveyor does not have: the item cannot ride on.
        engine::Log::Warning("ChocolateControl: no spline to move onto, item discarded");
        Discard();
        return;
    }
    stranded_ = 0.0f;
    if (engine::SplineFollower* f = splineFollower.Get()) f->SetSpline(spline);
}

void ChocolateControl::ChangRotate(bool isdefault) {
    GetNode()->SetLocalEulerAngles(isdefault ? glm::vec3(0.0f, 90.0f, 0.0f) : glm::vec3(0.0f));
}

void ChocolateControl::Update() {
    engine::Node* follower = EndTrans.Get();
    if (!follower) return;
    GetNode()->SetPosition(follower->Position());
    const engine::SplineFollower* f = splineFollower.Get();
    if (!f || !f->ReachedEnd()) {
        stranded_ = 0.0f;
        return;
    }
    engine::Scene* scene = GetScene();
    stranded_ += scene ? scene->Time().deltaTime : 0.0f;
    if (stranded_ >= StrandedSeconds) Discard();
}

void ChocolateControl::RecObj() {
    auto& pool = ObjectPool::Instance();
    if (engine::SplineFollower* f = splineFollower.Get()) {
        f->SetSpline(ConveyorMgr::Instance().Spline(0));
        f->SetDistance(0.0f);
    }
    GetNode()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine::Node* follower = EndTrans.Get();
    EndTrans.Reset();
    splineFollower.Reset();
    stranded_ = 0.0f;
    pool.Recycle(GetNode(), true);
    if (follower) pool.Recycle(follower, true);
}

void ChocolateControl::Discard() {
    FactoryMgr::Instance().RemoveChocolate(this);
    RecObj();
}
