/*
 * Runs one cocoa tree, from the pay pad through pod growth to the handover of its box. Update
 * shows pods one at a time, DecreaseCocoa takes one off and MoveToBox flies it to the box, where
 * MoveBoxEnd lands it. nowBoxNumTrue rises at takeoff and nowBoxNum at landing, so the difference
 * is the pods in the air. OnStart has to come first, since it finds the child nodes and fits the
 * limits to them. A completed payment runs UnlockTree, which also makes GardenMgr open the next
 * tree.
 */
#include "garden/cocoaControl.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TweenManager.h"
#include "engine/physics/CircleCollider.h"
#include "framework/Contact.h"
#include "framework/EMath.h"
#include "framework/ObjectPool.h"
#include "framework/SoundMgr.h"
#include "garden/BoxControl.h"
#include "garden/FarmerControl.h"
#include "garden/GardenMgr.h"
#include "player/AnimatorParams.h"
#include "player/AttrackControl.h"
#include "player/LabelText.h"
#include "player/PlayerControl.h"
#include "player/PlayerMgr.h"

CL_REGISTER_COMPONENT(cocoaControl);

namespace {

constexpr float kLabelSeconds = 0.5f;
constexpr float kFlySeconds = 0.5f;
constexpr float kShrinkSeconds = 0.4f;
constexpr float kShakeOut = 0.15f;
constexpr float kShakeBack = 0.2f;
constexpr const char* kPay = "DecreaseGold";

void Show(const engine::Handle<engine::Node>& n, bool active) {
    if (engine::Node* node = n.Get()) node->SetActive(active);
}

// Euler degrees to a rotation in the node convention (z, then x, then y).
glm::quat FromEuler(const glm::vec3& deg) {
    const glm::vec3 r = glm::radians(deg);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// A contact reported twice is stored once, so the single removal on exit really clears it.
void AddOnce(std::vector<engine::Handle<engine::Node>>& list, engine::Node& n) {
    const engine::Handle<engine::Node> h(&n);
    if (std::find(list.begin(), list.end(), h) == list.end()) list.push_back(h);
}

void RemoveFrom(std::vector<engine::Handle<engine::Node>>& list, engine::Node& n) {
    const engine::Handle<engine::Node> h(&n);
    if (auto it = std::find(list.begin(), list.end(), h); it != list.end()) list.erase(it);
}

}  // namespace

// The remaining price stays in this class; the pad reads and writes it through the hooks, which
// capture this. canPay turns false as soon as isUnlock is set, so an unlocked tree takes no more
// gold.
cocoaControl::cocoaControl() {
    PayPad::Config config;
    config.method = kPay;
    PayPad::Hooks hooks;
    hooks.getRemaining = [this] { return money; };
    hooks.setRemaining = [this](int value) { SetMoney(value); };
    hooks.canPay = [this] { return !isUnlock; };
    hooks.onComplete = [this] { UnlockTree(); };
    hooks.onTicked = [this] { LabelText::CountTo(text.Get(), money, kLabelSeconds); };
    pad.Bind(*this, config, hooks);
}

void cocoaControl::Load(const nlohmann::json& params) {
    // The current value is passed as the fallback, here and for the other fields, so a field the
    // asset leaves out can keep its default.
    CocoaNumMax = engine::JsonRead::Int(params, "CocoaNumMax", CocoaNumMax);
    CreateCocoaEnd = engine::JsonRead::Float(params, "CreateCocoaEnd", CreateCocoaEnd);
    CreateCocoaOnce = engine::JsonRead::Float(params, "CreateCocoaOnce", CreateCocoaOnce);
    BoxNumMax = engine::JsonRead::Int(params, "BoxNumMax", BoxNumMax);
}

// Parts are found partly by path and partly by position: child 0 has to be the tree and child 1
// the lock pad, so reordering the asset's children breaks the lookup. Pod models and box slots are
// hidden here to agree with counters that start at zero.
void cocoaControl::FindParts() {
    found_ = true;
    engine::Node* base = GetNode();
    text = base->Find("Unlock/num");
    if (!text) engine::Log::Warningf("cocoaControl: {} has no \"Unlock/num\"", base->Path());
    Box = base->Find("woodBacket/cocoa");
    BoxCocoaSum.clear();
    if (engine::Node* holder = Box.Get()) {
        for (const auto& c : holder->Children()) {
            BoxCocoaSum.emplace_back(c.get());
            c->SetActive(false);
        }
    } else {
        engine::Log::Warningf("cocoaControl: {} has no \"woodBacket/cocoa\"", base->Path());
    }
    cocoaTree = base->Child(0);
    Unlock = base->Child(1);
    if (!cocoaTree || !Unlock)
        engine::Log::Warningf("cocoaControl: {} lacks the tree or the lock pad", base->Path());
    animator = AnimatorParams::Find(cocoaTree.Get());
    cocoatxt = base->Find("woodBacket/sign/num");
    if (!cocoatxt) engine::Log::Warningf("cocoaControl: {} has no \"woodBacket/sign/num\"", base->Path());
    engine::Node* woodBacket = base->Find("woodBacket");
    boxControl = woodBacket ? woodBacket->GetComponent<BoxControl>() : nullptr;
    if (!boxControl)
        engine::Log::Warningf("cocoaControl: {} has no BoxControl on \"woodBacket\"", base->Path());
    cocoaSum.clear();
    if (engine::Node* tree = cocoaTree.Get()) {
        for (const auto& c : tree->Children()) {
            cocoaSum.emplace_back(c.get());
            c->SetActive(false);
        }
    }
    // The counters must never run past the models the asset supplies.
    if (static_cast<int>(cocoaSum.size()) < CocoaNumMax) {
        engine::Log::Warningf("cocoaControl: {} has {} pod models for {} pods", base->Path(), cocoaSum.size(),
                              CocoaNumMax);
        // Update indexes cocoaSum by nowCocoaNum without a check of its own, so this limit is what
        // keeps it in bounds. With 8 models and a configured 10, growth stops at 8.
        CocoaNumMax = static_cast<int>(cocoaSum.size());
    }
    if (static_cast<int>(BoxCocoaSum.size()) < BoxNumMax) {
        engine::Log::Warningf("cocoaControl: {} has {} box slots for {} cocoa", base->Path(),
                              BoxCocoaSum.size(), BoxNumMax);
        // Lowering the limit also keeps a full box reachable: with 8 slots and a limit of 10,
        // nowBoxNumTrue would stop at 8 and isFull would not be set.
        BoxNumMax = static_cast<int>(BoxCocoaSum.size());
    }
}

void cocoaControl::OnStart(bool active, int _money, int _bh) {
    money = _money;
    bh = _bh;
    // Has to precede the label and counter calls below, which use the handles it fills.
    FindParts();
    LabelText::CountTo(text.Get(), money, kLabelSeconds);
    ResetCocoaUI();
    isUnlock = active;
    Init(active);
}

void cocoaControl::Init(bool active) {
    Show(cocoaTree, active);
    Show(Box, active);
    Show(Unlock, !active);
}

// Growth rests while the tree is locked or has its full set of pods; DecreaseCocoa clears
// isCocoaMax to start it again.
void cocoaControl::Update() {
    if (!isUnlock || isCocoaMax) return;
    if (CreateCocoaStart < CreateCocoaEnd) {
        engine::Scene* scene = GetScene();
        // CreateCocoaOnce is a speed, not an amount per pod: at 1.5 per second the timer needs
        // about 1.33 seconds to reach 2.0, and the next frame shows the pod.
        CreateCocoaStart += CreateCocoaOnce * (scene ? scene->Time().deltaTime : 0.0f);
        return;
    }
    if (nowCocoaNum < CocoaNumMax) {
        // nowCocoaNum is both the number of pods shown and the index of the next hidden one.
        Show(cocoaSum[static_cast<size_t>(nowCocoaNum)], true);
        ++nowCocoaNum;
    }
    if (nowCocoaNum >= CocoaNumMax) isCocoaMax = true;
    CreateCocoaStart = 0.0f;
}

void cocoaControl::DecreaseCocoa(glm::vec3 AttrackPos) {
    if (nowCocoaNum <= 0) return;
    if (engine::Node* tree = cocoaTree.Get()) {
        const glm::vec3 away = AttrackPos - GetNode()->Position();
        const float len = glm::length(away);
        // A hit from exactly the tree's position has no direction; the test avoids dividing by
        // zero and the tree then does not tilt.
        const glm::vec3 d = len > 0.0f ? away / len : glm::vec3(0.0f);
        // A shake still running is stopped first, so that two tweens do not turn the same node.
        shake_.Kill();
        // The second half of the shake starts later, when the tree may be gone, so the callback
        // holds a handle and checks it.
        engine::Handle<engine::Node> treeH(tree);
        shake_ = engine::Tween::LocalRotate(tree, FromEuler(-15.0f * d), kShakeOut).OnComplete([treeH] {
            if (engine::Node* t = treeH.Get())
                engine::Tween::LocalRotate(t, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), kShakeBack);
        });
    }
    // A full box still lets the tree shake, but the pod stays on the branch.
    if (isFull) return;
    // The pod shown last is taken first, which keeps the visible pods at indexes 0 to nowCocoaNum
    // - 1, as Update expects.
    const size_t pod = static_cast<size_t>(nowCocoaNum - 1);
    engine::Node* podNode = pod < cocoaSum.size() ? cocoaSum[pod].Get() : nullptr;
    if (podNode) podNode->SetActive(false);
    isCocoaMax = false;
    --nowCocoaNum;
    engine::Node* model = ObjectPool::Instance().Get("garden", "cocoa", false);
    if (!model) return;
    model->SetPosition(podNode ? podNode->Position() : GetNode()->Position());
    // Listed before MoveToBox, which appends the matching tween. The two lists share their
    // indexes, and DropFlight relies on that.
    flycocoa.emplace_back(model);
    MoveToBox(model);
}

void cocoaControl::MoveToBox(engine::Node* model) {
    // The takeoff count picks the slot, so pods in the air together aim at different slots.
    const size_t slot = static_cast<size_t>(nowBoxNumTrue);
    engine::Node* slotNode = slot < BoxCocoaSum.size() ? BoxCocoaSum[slot].Get() : nullptr;
    if (!slotNode) {
        // No slot to land in (a short asset): the pod is dropped rather than counted twice.
        DropFlight(model);
        return;
    }
    const glm::vec3 start = model->Position();
    const glm::vec3 end = slotNode->Position();
    // Either the pod or the tree may be gone when the flight ends. Both are held by handle, and a
    // pod that outlives its tree goes straight back to the pool.
    engine::Handle<engine::Node> modelH(model);
    engine::Handle<cocoaControl> self(this);
    engine::TweenHandle fly =
        engine::Tween::Float([] { return 0.0f; },
                             [modelH, start, end](float t) {
                                 if (engine::Node* m = modelH.Get())
                                     m->SetPosition(EMath::Parabola(start, end, 1.0f, t));
                             },
                             1.0f, kFlySeconds)
            .SetTarget(model)
            .OnComplete([modelH, self] {
                engine::Node* m = modelH.Get();
                if (cocoaControl* tree = self.Get())
                    tree->MoveBoxEnd(m);
                else if (m)
                    ObjectPool::Instance().Recycle(m, true);
            });
    flyTween.push_back(fly);
    engine::Tween::Scale(model, 0.65f, kShrinkSeconds);
    engine::Tween::Rotate(model, FromEuler(slotNode->LocalEulerAngles()), kShrinkSeconds);
    isMoveCocoa = true;
    ++nowBoxNumTrue;
    // Set at takeoff rather than landing, so no more pods are launched than the box holds. With a
    // limit of 10, the tenth launch sets it even if just 7 have landed.
    if (nowBoxNumTrue >= BoxNumMax) isFull = true;
    ResetCocoaUI();  // "Max" shows as soon as the box is counted full
}

// Ends one flight: the model and the tween at the same index leave their lists, then the model
// returns to the pool. A null model matches the first entry whose node is gone, so a landing
// without a model still clears an entry.
void cocoaControl::DropFlight(engine::Node* model) {
    for (size_t i = 0; i < flycocoa.size(); ++i) {
        if (flycocoa[i].Get() != model) continue;
        flycocoa.erase(flycocoa.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < flyTween.size()) flyTween.erase(flyTween.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    if (model) {
        // Tweens are killed before the pose is reset, otherwise a running one could overwrite it.
        // The flight shrinks the model to 0.65, and the pool's next user needs it at full scale.
        if (engine::Scene* scene = model->GetScene()) engine::TweenManager::Of(*scene).KillAll(*model);
        model->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        model->SetLocalScale(glm::vec3(1.0f));
        ObjectPool::Instance().Recycle(model, true);
    }
}

void cocoaControl::MoveBoxEnd(engine::Node* model) {
    DropFlight(model);
    const size_t slot = static_cast<size_t>(nowBoxNum);
    // Slots are filled in landing order, so the visible ones are always 0 to nowBoxNum - 1.
    if (slot < BoxCocoaSum.size()) Show(BoxCocoaSum[slot], true);
    SoundMgr::Play("pod", Box ? Box.Get()->Position() : GetNode()->Position());
    isMoveCocoa = false;
    if (BoxControl* box = boxControl.Get()) {
        // nowBoxNum is raised only further down, hence the + 1 here and the - 1 in the next test:
        // with a limit of 10, the tenth landing finds it at 9 and reports the box full.
        box->BoxDisEmpty(nowBoxNum + 1);
        if (nowBoxNum >= BoxNumMax - 1) box->BoxFull();
    }
    ++nowBoxNum;
    ResetCocoaUI();
}

void cocoaControl::ResetCocoaUI() {
    LabelText::Set(cocoatxt.Get(),
                   nowBoxNumTrue >= BoxNumMax ? std::string("Max") : std::to_string(nowBoxNum));
}

// Resets the full and empty flags of the tree and of its BoxControl together; the tree's own
// counters are left to BoxClearTo0.
void cocoaControl::BoxEmpty() {
    isFull = false;
    if (BoxControl* box = boxControl.Get()) {
        box->isFull = false;
        box->isEmpty = true;
        box->BoxMoveOnce = false;
        box->nowNum = 0;
    }
}

void cocoaControl::BoxClearTo0() {
    // Pods still on their way belong to the box just taken: they never land in the next one.
    while (!flycocoa.empty()) {
        // Each pass removes one entry, through DropFlight for a live model and directly for a dead
        // one, so the loop ends.
        engine::Node* m = flycocoa.front().Get();
        if (m) {
            DropFlight(m);
        } else {
            flycocoa.erase(flycocoa.begin());
            if (!flyTween.empty()) flyTween.erase(flyTween.begin());
        }
    }
    isMoveCocoa = false;
    for (const auto& s : BoxCocoaSum) Show(s, false);
    nowBoxNumTrue = 0;
    nowBoxNum = 0;
    BoxEmpty();
    ResetCocoaUI();
}

void cocoaControl::BoxClear() {
    // Completing a tween runs MoveBoxEnd, which erases from flyTween, so the loop needs a copy.
    const std::vector<engine::TweenHandle> running = flyTween;
    for (const auto& t : running) t.Complete();
    BoxClearTo0();
}

void cocoaControl::OnTriggerEnterDemo(engine::Node& contact) {
    if (contact.layer == Contact::WorkerLayer) return;
    // Attack reaches are remembered even while the tree is locked, because UnlockTree has to tell
    // them about it later.
    if (contact.tag == Contact::AttrackTag) AddOnce(nowInTreeAttrack, contact);
    // Only the player's own body pays or takes the box; farmers carry the tag too.
    if (PayPad::IsPlayerBody(contact)) {
        AddOnce(nowInTreePlayer, contact);
        pad.OnEnter(contact);
    }
}

// The player receives the box on leaving the area, not on entering it.
void cocoaControl::OnTriggerExitDemo(engine::Node& contact) {
    if (contact.layer == Contact::WorkerLayer) return;
    if (contact.tag == Contact::AttrackTag) RemoveFrom(nowInTreeAttrack, contact);
    if (!PayPad::IsPlayerBody(contact)) return;
    RemoveFrom(nowInTreePlayer, contact);
    pad.OnExit(contact);
    PlayerControl* pc = contact.GetComponent<PlayerControl>();
    // At least one pod must have landed; pods in the air alone do not hand over a box.
    if (!pc || nowBoxNum <= 0 || pc->JudgeCarry()) return;
    pc->StopAttrack();
    // Pods in flight are included: 7 landed and 2 flying give the player 9. The count has to be
    // read before BoxClear sets it to zero.
    pc->AddBox(GetNode()->Position(), nowBoxNumTrue);
    pc->AxeActive(false);
    BoxClear();
}

// Returns true only when the box was handed over. Unlike the player's handover, no amount is
// passed to the farmer, and pods in flight are dropped instead of landed.
bool cocoaControl::BoxToPlayer(engine::Node& Person, int nowNum) {
    (void)nowNum;
    auto* farmer = Person.GetComponent<FarmerControl>();
    if (!farmer || farmer->farmerCondition != FarmerCondition::GetBox) return false;
    // A box already on its way to this farmer (or on its back) is its one box.
    if (farmer->hasBox || farmer->BoxFlying()) return false;
    engine::Node* holder = Box.Get();
    farmer->AddBox(holder ? holder->Position() : GetNode()->Position());
    BoxClearTo0();
    isFull = false;
    return true;
}

// Each payment step is also written through GardenMgr, which saves it, so a partly paid tree keeps
// its progress. One saved price is enough because just one tree is locked at a time.
void cocoaControl::SetMoney(int value) {
    money = value;
    GardenMgr::Instance().LockMoney(value);
}

void cocoaControl::DecreaseGold() {
    pad.Tick();
}

namespace {

/// Radius of the widest solid circle of `node`, in node units (the trunk grows to full scale).
float SolidRadius(const engine::Node& node) {
    // Stays 0 for a node without a solid circle; for the trunk, the caller takes that as nothing
    // to step out of.
    float radius = 0.0f;
    for (const auto* c : node.GetComponents<engine::CircleCollider>())
        if (!c->isTrigger) radius = std::max(radius, c->radius);
    return radius;
}

}  // namespace

void cocoaControl::StepPlayerOutOfTrunk() {
    const engine::Node* trunk = cocoaTree.Get();
    engine::Node* player = PlayerMgr::Instance().Player.Get();
    if (!trunk || !player) return;
    // With radii of 0.6 and 0.3 the centres must be 0.95 apart. A player at 0.5 is moved along the
    // same direction to 0.95.
    const float clear = SolidRadius(*trunk) + SolidRadius(*player) + 0.05f;
    const glm::vec3 centre = trunk->Position();
    glm::vec3 off = player->Position() - centre;
    // Height is ignored, so the distance is measured on the ground, and the player keeps its own
    // height below.
    off.y = 0.0f;
    const float distance = glm::length(off);
    if (SolidRadius(*trunk) <= 0.0f || distance >= clear) return;
    // Straight onto the trunk: out towards the camera, where the pad lies.
    const glm::vec3 dir = distance > 1e-4f ? off / distance : glm::vec3(0.0f, 0.0f, -1.0f);
    player->SetPosition(glm::vec3(centre.x, player->Position().y, centre.z) + dir * clear);
}

void cocoaControl::UnlockTree() {
    SoundMgr::Play("unlock", GetNode()->Position());
    // Set first, so that the pad's canPay is already false while the rest of the unlocking runs.
    isUnlock = true;
    CancelInvoke(kPay);
    // Shrunk before Init shows it, so the tree does not appear at full size for a moment before it
    // grows.
    if (engine::Node* tree = cocoaTree.Get()) tree->SetLocalScale(glm::vec3(0.1f));
    Init(true);
    StepPlayerOutOfTrunk();
    AnimatorParams::SetBool(animator.Get(), "IsCreate", true);
    GardenMgr::Instance().AddCocoa();
    // Reaches already inside the area entered while the tree was locked, so each is told again
    // now. The loop runs over a copy because a reach's handler may change the list.
    const std::vector<engine::Handle<engine::Node>> reaches = nowInTreeAttrack;
    for (const auto& r : reaches)
        if (engine::Node* n = r.Get())
            if (auto* reach = n->GetComponent<AttrackControl>()) reach->OnTriggerEnterDemo(this);
}
