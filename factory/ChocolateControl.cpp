/*
 * Runs a belt item as two pooled nodes: a follower that travels along a spline and a model that
 * copies its place. Spawn pairs them and lists the item with FactoryMgr; each Update then advances
 * the follower, moves the model and lets TouchZones compare the new point with the zones of the
 * current spline. Deliveries run the zones' own behaviours, which may change the spline or recycle
 * the item in the middle of a pass. EndTrans therefore doubles as the sign that the item still
 * rides: RecObj resets it, and TouchZones checks it after its deliveries.
 */
#include "factory/ChocolateControl.h"

#include "engine/assets/ComponentRegistry.h"

#include <algorithm>
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/spline/SplineFollower.h"
#include "factory/ConveyorMgr.h"
#include "factory/FactoryMgr.h"
#include "framework/LevelMgr.h"
#include "framework/ObjectPool.h"

CL_REGISTER_COMPONENT(ChocolateControl);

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
        // Whichever half was obtained goes back, so a failed spawn keeps no pooled node in use.
        if (model) pool.Recycle(model, true);
        if (follower) pool.Recycle(follower, true);
        return nullptr;
    }
    follower->SetPosition(followerPos);
    // The item moves its follower itself, right before copying its place: one call per item
    // and frame instead of two, and the model never trails its follower by a frame.
    f->SetEnabled(false);
    f->followSpeed = speed;
    f->SetSpline(spline);
    f->SetDistance(0.0f);
    model->SetPosition(modelPos);
    model->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // OnStart ends by placing the model on the follower, so the follower must already stand at its
    // starting point.
    item->OnStart(follower);
    // A spline the conveyor does not list gives -1, for which the zone list is empty: the item
    // rides but meets no zones.
    item->splineIndex_ = ConveyorMgr::Instance().IndexOf(spline);
    FactoryMgr::Instance().AddChocolate(item);
    return item;
}

void ChocolateControl::OnStart(engine::Node* _EndTrans) {
    EndTrans = _EndTrans;
    splineFollower = _EndTrans ? _EndTrans->GetComponent<engine::SplineFollower>() : nullptr;
    if (!splineFollower) engine::Log::Warningf("ChocolateControl: {} has no follower", GetNode()->Path());
    condition.clear();
    for (const auto& c : GetNode()->Children()) {
        // The list is rebuilt on each start, and a child's position in it is its item code.
        condition.emplace_back(c.get());
        c->SetActive(false);
    }
    // -1 matches no code, so the call below gets past its "already shown" check. A reused item
    // that last showed code 0 would otherwise stay with all its models hidden.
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
    // Zones touched on the old belt stay in touching_; their exits follow once TouchZones finds
    // the footprint outside them.
    splineIndex_ = ConveyorMgr::Instance().IndexOf(spline);
    if (engine::SplineFollower* f = splineFollower.Get()) f->SetSpline(spline);
}

void ChocolateControl::ChangRotate(bool isdefault) {
    GetNode()->SetLocalEulerAngles(isdefault ? glm::vec3(0.0f, 90.0f, 0.0f) : glm::vec3(0.0f));
}

void ChocolateControl::Update() {
    engine::Node* follower = EndTrans.Get();
    // An item without a follower is off the belt, so it neither moves nor tests zones.
    if (!follower) return;
    engine::Scene* scene = GetScene();
    const float dt = scene ? scene->Time().deltaTime : 0.0f;
    engine::SplineFollower* f = splineFollower.Get();
    // Only a disabled follower is advanced here, as an enabled one would also move itself. At
    // speed 1.5 and a frame of 0.02 s it gains 0.03 of distance.
    if (f && !f->Enabled()) f->SetDistance(f->Distance() + f->followSpeed * dt);
    // Model and follower share the pool's root: local positions spare two matrix inversions,
    // and the world point is the parent's (cached) matrix applied once, rather than the model's
    // whole matrix built again after every move.
    engine::Node* self = GetNode();
    glm::vec3 p;
    if (engine::Node* parent = self->Parent(); parent == follower->Parent()) {
        const glm::vec3 local = follower->LocalPosition();
        self->SetLocalPosition(local);
        p = parent ? glm::vec3(parent->WorldMatrix() * glm::vec4(local, 1.0f)) : local;
    } else {
        p = follower->Position();
        self->SetPosition(p);
    }
    // False means a zone recycled the item during the pass, so the ride's state must not be used
    // any further.
    if (!TouchZones(p)) return;
    // Read after the deliveries, so an item just moved to another belt is measured against that
    // belt's length.
    const engine::Spline* s = f ? f->GetSpline() : nullptr;
    if (!s || f->Distance() < s->Length()) {
        stranded_ = 0.0f;
        return;
    }
    // Time adds up only while the item stays at the end: two frames of 0.25 s reach the 0.5 s
    // limit, and any frame short of the end starts the count again.
    stranded_ += dt;
    if (stranded_ >= StrandedSeconds) Discard();
}

bool ChocolateControl::TouchZones(glm::vec3 p) {
    // Leaves first, then enters, as the physics would report a step.
    for (size_t i = 0; i < touching_.size();) {
        if (ConveyorZones::Touches(touching_[i], p)) {
            ++i;
            continue;
        }
        engine::Node* zone = touching_[i].node.Get();
        // Erased before the delivery, so a receiver that recycles the item does not cause a second
        // exit from this zone. The index stays put because the next entry slides into its place.
        touching_.erase(touching_.begin() + static_cast<std::ptrdiff_t>(i));
        if (zone) Deliver(*zone, false);
        if (!EndTrans) return false;
    }
    // The list is chosen once, before the loop. If a delivery moves the item to another spline,
    // this pass still finishes the old list and the new spline's zones count from the next frame.
    for (const ConveyorZones::Zone& z : ConveyorMgr::Instance().zones.Of(splineIndex_)) {
        const bool already = std::any_of(touching_.begin(), touching_.end(),
                                         [&z](const ConveyorZones::Zone& t) { return t.node == z.node; });
        if (already || !ConveyorZones::Touches(z, p)) continue;
        // Recorded before the delivery: if the receiver discards the item, LeaveAllZones finds
        // this zone and sends the matching exit.
        touching_.push_back(z);
        if (engine::Node* zone = z.node.Get()) Deliver(*zone, true);
        // A zone that took the item off the belt ends the pass.
        if (!EndTrans) return false;
    }
    return true;
}

void ChocolateControl::Deliver(engine::Node& zone, bool enter) {
    // Handles are collected first because a receiver may add or destroy behaviours on the zone,
    // and each is checked again before its call. Recycling the item does not stop the loop; the
    // zone's remaining behaviours still get the contact.
    std::vector<engine::Handle<engine::Behaviour>> receivers;
    for (const auto& b : zone.Behaviours()) receivers.emplace_back(b.get());
    for (const auto& h : receivers) {
        engine::Behaviour* b = h.Get();
        if (!b || b->IsDestroying()) continue;
        if (enter)
            b->OnTriggerEnter(*GetNode());
        else
            b->OnTriggerExit(*GetNode());
    }
}

void ChocolateControl::LeaveAllZones() {
    // The exits run over a list of their own, so a receiver that reaches TouchZones' list or
    // RecObj again finds touching_ empty.
    const std::vector<ConveyorZones::Zone> was = std::move(touching_);
    touching_.clear();
    for (const auto& z : was)
        if (engine::Node* zone = z.node.Get()) Deliver(*zone, false);
}

void ChocolateControl::RecObj() {
    // Leaving the belt ends its contacts, as pooling a body would.
    LeaveAllZones();
    auto& pool = ObjectPool::Instance();
    if (engine::SplineFollower* f = splineFollower.Get()) {
        f->SetSpline(ConveyorMgr::Instance().Spline(0));
        f->SetDistance(0.0f);
    }
    GetNode()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Kept aside because the reset below drops the handle, while the follower still has to be
    // recycled at the end.
    engine::Node* follower = EndTrans.Get();
    EndTrans.Reset();
    splineFollower.Reset();
    stranded_ = 0.0f;
    splineIndex_ = -1;
    pool.Recycle(GetNode(), true);
    if (follower) pool.Recycle(follower, true);
}

void ChocolateControl::Discard() {
    // Taken off the list first, so the factory no longer counts the item while its exits are
    // delivered and its nodes return to the pool.
    FactoryMgr::Instance().RemoveChocolate(this);
    RecObj();
}
