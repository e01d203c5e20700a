/*
 * Keeps what the player carries, either a box of cocoa or a stack of chocolate, and matches the
 * models, animator, axe and attack permission to it. Awake resolves the child nodes that the other
 * methods use through handles. A cocoa box goes through AddBox, a flight, RecycleBox and finally
 * UseBox, with playerCondition marking each stage. Chocolate is a list of item codes, shown on the
 * slots of the current world's stack; its changes redraw the slots first and then announce the new
 * count.
 */
#include "player/PlayerControl.h"

#include <algorithm>
#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "framework/EMath.h"
#include "framework/LevelMgr.h"
#include "framework/ObjectPool.h"
#include "framework/Send.h"
#include "framework/SoundMgr.h"
#include "player/AnimatorParams.h"
#include "player/AttrackControl.h"
#include "player/ChocolateEndControl.h"
#include "player/WoodBacketControl.h"

CL_REGISTER_COMPONENT(PlayerControl);

namespace {

constexpr float kFlySeconds = 0.5f;
// Shorter than the flight, so the box already has its carried orientation for the last 0.1 s
// before landing.
constexpr float kTurnSeconds = 0.4f;
constexpr float kArcHeight = 1.0f;

// Does nothing on an empty handle, which lets callers go on when Awake found a part missing and
// only warned.
void Show(const engine::Handle<engine::Node>& n, bool active) {
    if (engine::Node* node = n.Get()) node->SetActive(active);
}

}  // namespace

PlayerControl::PlayerControl() {
    // Bound in the constructor, so the routine can be called by name before Awake has run.
    BindMethod("JudgeAttrackTree", [this] { JudgeAttrackTree(); });
}

void PlayerControl::Awake() {
    engine::Node* self = GetNode();
    axe = self->Find(AxePath);
    if (!axe) engine::Log::Warningf("PlayerControl: {} has no axe at \"{}\"", self->Path(), AxePath);
    AxeActive(true);
    animator_ = AnimatorParams::Find(self);
    AttrackPos = self->Find("AttrackPos");
    attrackControl = AttrackPos ? AttrackPos->GetComponent<AttrackControl>() : nullptr;
    if (!attrackControl) engine::Log::Warningf("PlayerControl: {} has no \"AttrackPos\" reach", self->Path());
    Box = self->Find("BoxSum/woodBacket");
    if (!Box) engine::Log::Warningf("PlayerControl: {} has no \"BoxSum/woodBacket\"", self->Path());
    Show(Box, false);
    CollectSlots();
    cocoaSum.clear();
    // The cocoa models are the children of the box's first child; their order matters, as a box of
    // n cocoa shows the first n.
    if (engine::Node* box = Box.Get(); box && box->ChildCount() > 0)
        for (const auto& c : box->Child(0)->Children()) cocoaSum.emplace_back(c.get());
}

void PlayerControl::CollectStack(const char* path, engine::Handle<engine::Node>& root,
                                 std::vector<engine::Handle<engine::Node>>& slots,
                                 std::vector<engine::Handle<ChocolateEndControl>>& views) {
    slots.clear();
    views.clear();
    root = GetNode()->Find(path);
    if (!root) {
        engine::Log::Warningf("PlayerControl: {} has no \"{}\"", GetNode()->Path(), path);
        return;
    }
    // Both lists grow together, so index i means the same child in each. A child without a
    // ChocolateEndControl still gets an entry, an empty handle, to keep the indices aligned.
    for (const auto& c : root->Children()) {
        slots.emplace_back(c.get());
        views.emplace_back(c->GetComponent<ChocolateEndControl>());
        c->SetActive(false);
    }
    root->SetActive(false);
}

void PlayerControl::CollectSlots() {
    CollectStack("BoxSum/ChocolateSum", ChocolateSum, ChocolateEnds, chocolateEndControls);
    CollectStack("BoxSum/ChocolateSum 1", ChocolateSum1, ChocolateEnds1, chocolateEndControls1);
}

void PlayerControl::ClearSlots() {
    // Only the lists are emptied, the stack roots are kept. Until CollectSlots fills them again,
    // TopPosition falls back to the player's own position.
    ChocolateEnds.clear();
    ChocolateEnds1.clear();
    chocolateEndControls.clear();
    chocolateEndControls1.clear();
}

std::vector<engine::Handle<engine::Node>>* PlayerControl::CurrentSlots() {
    switch (LevelMgr::Instance().level()) {
        case 0:
            return &ChocolateEnds;
        case 1:
            return &ChocolateEnds1;
        default:
            // Worlds other than 0 and 1 have no stack; callers must check for null.
            return nullptr;
    }
}

std::vector<engine::Handle<ChocolateEndControl>>* PlayerControl::CurrentViews() {
    switch (LevelMgr::Instance().level()) {
        case 0:
            return &chocolateEndControls;
        case 1:
            return &chocolateEndControls1;
        default:
            return nullptr;
    }
}

// Sets the count and announces one kind per place up to Power. The kinds are read from the slot
// views, not from chocoNum, so SetChocolateUI has to run before this, as both callers in this
// class do.
void PlayerControl::nowChocolateNum(int value) {
    if (value == m_nowChocolateNum) return;
    m_nowChocolateNum = value;
    // A negative Power is raised to 0 first, since converting it to size_t would ask for a huge
    // vector.
    std::vector<int> kinds(static_cast<size_t>(std::max(Power, 0)), 0);
    if (auto* views = CurrentViews()) {
        const size_t n = std::min({static_cast<size_t>(std::max(value, 0)), kinds.size(), views->size()});
        // Integer halving undoes the 2 * kind + 1 of CarriesFor: a bh of 5 gives kind 2. Places
        // beyond the count keep 0.
        for (size_t i = 0; i < n; ++i)
            if (ChocolateEndControl* v = (*views)[i].Get()) kinds[i] = v->bh / 2;
    }
    Send::SendMsg<SendType::ChocolateNumChange>({.kinds = std::move(kinds)});
}

// Sends a pooled box from a world point to the player's back. The cocoa counts as carried only
// when the flight ends and RecycleBox runs.
void PlayerControl::AddBox(glm::vec3 startPos, int nowNum) {
    engine::Node* self = GetNode();
    engine::Node* box = ObjectPool::Instance().GetGO("garden", "woodBacket", self, false);
    if (!box) return;
    box->SetPosition(startPos);
    // The sound spans the flight: a whoosh, then the thump as the box lands on the back.
    SoundMgr::Play("boxup", startPos);
    if (auto* basket = box->GetComponent<WoodBacketControl>()) basket->OnStart(nowNum);
    // The carried box's placement relative to the character, wherever BoxSum sits.
    glm::vec3 endLocal(0.0f);
    glm::quat endRot(1.0f, 0.0f, 0.0f, 0.0f);
    if (engine::Node* carried = Box.Get()) {
        // Start and end are both local positions, so the flight keeps to a player who walks on
        // meanwhile. Without a carried box the target stays the character's origin.
        endLocal = self->InverseTransformPoint(carried->Position());
        endRot = glm::inverse(self->Rotation()) * carried->Rotation();
    }
    engine::Tween::LocalRotate(box, endRot, kTurnSeconds);
    const glm::vec3 startLocal = box->LocalPosition();
    engine::Handle<engine::Node> boxH(box);
    // The callbacks run on later frames, so they hold handles and check them instead of keeping
    // raw pointers.
    engine::Handle<PlayerControl> selfH(this);
    flybox = engine::Tween::Float(
                 [] { return 0.0f; },
                 [boxH, startLocal, endLocal](float t) {
                     if (engine::Node* b = boxH.Get())
                         b->SetLocalPosition(EMath::Parabola(startLocal, endLocal, kArcHeight, t));
                 },
                 1.0f, kFlySeconds)
                 .SetTarget(box)
                 .OnComplete([boxH, selfH, nowNum] {
                     if (PlayerControl* pc = selfH.Get()) pc->RecycleBox(boxH.Get(), nowNum);
                 });
    // JudgeCarry does not count this state as carrying, so attacking stays allowed until the box
    // lands.
    playerCondition = PlayerCondition::CarryFlyCocoa;
}

// Swaps the flown box for the one fixed on the player's back. A null box skips only the return to
// the pool; the player still ends up carrying the cocoa.
void PlayerControl::RecycleBox(engine::Node* box, int nowNum) {
    if (box) {
        box->SetLocalEulerAngles(glm::vec3(1.0f));
        ObjectPool::Instance().Recycle(box, true);
    }
    if (engine::Node* carried = Box.Get()) {
        if (auto* basket = carried->GetComponent<WoodBacketControl>()) {
            basket->OnStart(nowNum);
        } else {
            // Without a WoodBacketControl the models are switched here: for 3 cocoa, indices 0 to
            // 2 show and the rest hide.
            for (size_t i = 0; i < cocoaSum.size(); ++i) Show(cocoaSum[i], static_cast<int>(i) < nowNum);
        }
        carried->SetActive(true);
    }
    cocoaNum = nowNum;
    // Set before the message goes out, so a receiver that looks at the player already finds the
    // new state.
    playerCondition = PlayerCondition::CarryCocoa;
    Send::SendMsg<SendType::ChocoaCarryChange>({.cocoa = nowNum});
    AnimatorParams::SetBool(animator_.Get(), "Carrying", true);
}

void PlayerControl::UseBox(glm::vec3 EndPos) {
    auto& pool = ObjectPool::Instance();
    // The carried box shows at most as many cocoa as it has models; only those can fly.
    const int flying = std::min(cocoaNum, static_cast<int>(cocoaSum.size()));
    for (int i = 0; i < flying; ++i) {
        engine::Node* source = cocoaSum[static_cast<size_t>(i)].Get();
        if (!source) continue;
        engine::Node* pod = pool.Get("garden", "cocoa", false);
        if (pod) {
            // The pod takes the model's world rotation and scale, so the switch from the model on
            // the back to the flying pod does not show.
            pod->SetRotation(source->Rotation());
            pod->SetLocalScale(source->LossyScale());
            const glm::vec3 from = source->Position();
            pod->SetPosition(from);
            engine::Handle<engine::Node> podH(pod);
            engine::Tween::Float([] { return 0.0f; },
                                 [podH, from, EndPos](float t) {
                                     if (engine::Node* p = podH.Get())
                                         p->SetPosition(EMath::Parabola(from, EndPos, kArcHeight, t));
                                 },
                                 1.0f, kFlySeconds)
                .SetTarget(pod)
                .OnComplete([podH, EndPos] {
                    // Played before the pod is checked, so the landing is heard even if the pod is
                    // gone by then.
                    SoundMgr::Play("pod", EndPos);
                    engine::Node* p = podH.Get();
                    if (!p) return;
                    // Undoes the copied rotation and scale before the pod goes back to the pool
                    // for its next user.
                    p->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                    p->SetLocalScale(glm::vec3(1.0f));
                    ObjectPool::Instance().Recycle(p, false);
                });
        }
        // Hidden even when the pool gave no pod, so the box empties either way.
        source->SetActive(false);
    }
    // The hands are free from launch on; the pods finish their flight without the player.
    ReSetCondition0();
}

void PlayerControl::ReSetCondition0() {
    // Has to come before playerCondition is overwritten below: only a player who really carried
    // cocoa announces 0.
    if (playerCondition == PlayerCondition::CarryCocoa)
        Send::SendMsg<SendType::ChocoaCarryChange>({.cocoa = 0});
    Show(Box, false);
    AnimatorParams::SetBool(animator_.Get(), "Carrying", false);
    playerCondition = PlayerCondition::CutTree;
    AxeActive(true);
    if (AttrackControl* a = attrackControl.Get()) a->CanAttrack = true;
}

// More than a query: it also forbids or allows attacking to match the answer, stopping an attack
// in progress when the hands are full.
bool PlayerControl::JudgeCarry() {
    AttrackControl* a = attrackControl.Get();
    if (playerCondition == PlayerCondition::CarryCocoa ||
        playerCondition == PlayerCondition::CarryChocolate) {
        if (a) {
            a->CanAttrack = false;
            a->StopAttrack();
        }
        return true;
    }
    if (a) a->CanAttrack = true;
    return false;
}

void PlayerControl::IsCarryChocolate(int code) {
    // A full stack ignores the item without telling the caller, who has to compare with Power
    // beforehand.
    if (m_nowChocolateNum >= Power) return;
    playerCondition = PlayerCondition::CarryChocolate;
    AxeActive(false);
    AnimatorParams::SetBool(animator_.Get(), "Carrying", true);
    chocoNum.push_back(code);
    SetChocolateUI();
    nowChocolateNum(m_nowChocolateNum + 1);
}

void PlayerControl::RemoveChocolate(int code) {
    if (m_nowChocolateNum <= 0) return;
    const auto it = std::find(chocoNum.begin(), chocoNum.end(), code);
    // A code the player does not carry removes nothing (the count would drift from the list).
    if (it == chocoNum.end()) {
        engine::Log::Warningf("PlayerControl: asked to remove item code {} that is not carried", code);
        return;
    }
    // Erases one match only, and the items above move down: removing 1 from 1, 3, 1 leaves 3, 1,
    // which the redraw below shows on the first two slots.
    chocoNum.erase(it);
    // The count is lowered further down, so 1 here means that the last item is leaving.
    if (m_nowChocolateNum == 1) {
        AnimatorParams::SetBool(animator_.Get(), "Carrying", false);
        playerCondition = PlayerCondition::CutTree;
    }
    SetChocolateUI();
    nowChocolateNum(m_nowChocolateNum - 1);
}

bool PlayerControl::GetEndChocolatebh2D(int code) const {
    return std::find(chocoNum.begin(), chocoNum.end(), code) != chocoNum.end();
}

bool PlayerControl::CarriesFor(int kind) const {
    // Kinds map to odd item codes: kind 0 asks for code 1, kind 2 for code 5.
    return m_nowChocolateNum > 0 && GetEndChocolatebh2D(2 * kind + 1);
}

glm::vec3 PlayerControl::TopPosition() const {
    const auto& slots = LevelMgr::Instance().level() == 1 ? ChocolateEnds1 : ChocolateEnds;
    // With 3 items the top one is on slot 2. An empty stack gives -1, and that or a count beyond
    // the slots returns the player's position.
    const int top = m_nowChocolateNum - 1;
    if (top >= 0 && top < static_cast<int>(slots.size()))
        if (const engine::Node* slot = slots[static_cast<size_t>(top)].Get()) return slot->Position();
    return GetNode()->Position();
}

void PlayerControl::SetChocolateUI() {
    const int world = LevelMgr::Instance().level();
    auto* slots = CurrentSlots();
    auto* views = CurrentViews();
    if (!slots || !views) return;
    // Walks the slots rather than the items, so items beyond the last slot are carried but not
    // drawn. A filled slot only gets its view's OnStart; this method never activates it itself.
    for (size_t i = 0; i < slots->size(); ++i) {
        if (i < chocoNum.size()) {
            if (i < views->size())
                if (ChocolateEndControl* v = (*views)[i].Get()) v->OnStart(chocoNum[i]);
        } else {
            Show((*slots)[i], false);
        }
    }
    // Only worlds 0 and 1 get past the null check above, so a two-way choice is enough to show one
    // stack and hide the other.
    Show(world == 0 ? ChocolateSum : ChocolateSum1, true);
    Show(world == 0 ? ChocolateSum1 : ChocolateSum, false);
}

void PlayerControl::AxeActive(bool active) {
    Show(axe, active);
}

void PlayerControl::StopAttrack() {
    if (AttrackControl* a = attrackControl.Get()) {
        // Within this class the ban lasts until StartAttrack, ReSetCondition0 or a JudgeCarry with
        // free hands lifts it.
        a->CanAttrack = false;
        a->StopAttrack();
    }
}

void PlayerControl::StartAttrack() {
    // Does not look at playerCondition; if the player is carrying, the next JudgeCarry forbids
    // attacking again.
    if (AttrackControl* a = attrackControl.Get()) a->CanAttrack = true;
}

void PlayerControl::AniAttackCocoaTree() {
    AnimatorParams::SetTrigger(animator_.Get(), "getCocoa");
}

void PlayerControl::AniSlap() {
    AnimatorParams::SetTrigger(animator_.Get(), "slap");
}

void PlayerControl::JudgeAttrackTree() {
    // IsIn is tested when the routine runs, not when it was requested, so a call that comes too
    // late does nothing.
    if (AttrackControl* a = attrackControl.Get(); a && a->IsIn) a->AttackCocoaTree();
}
