/*
 * Turns trigger contacts into chopping: entering the volume of an unlocked tree with room in its
 * box starts a repeating tick, and leaving cancels it and forgets the tree. The tick only asks
 * PlayerControl for the swing animation. Pods come off in AttackCocoaTree, a separate call that
 * reads the same _cocoaControl, so a hit arriving after the tree is forgotten does nothing.
 */
#include "player/AttrackControl.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/Contact.h"
#include "framework/SoundMgr.h"
#include "player/ChopTarget.h"
#include "player/PlayerControl.h"
#include "player/SleepyWorker.h"

CL_REGISTER_COMPONENT(AttrackControl);

namespace {
constexpr const char* kSwing = "AniAttackCocoaTree";
}

AttrackControl::AttrackControl() {
    // The repeating call finds its method by this string, so binding, starting and cancelling must
    // all use kSwing.
    BindMethod(kSwing, [this] { AniAttackCocoaTree(); });
}

void AttrackControl::Load(const nlohmann::json& params) {
    AttrackRadius = engine::JsonRead::Float(params, "AttrackRadius", AttrackRadius);
}

void AttrackControl::Awake() {
    engine::Node* parent = GetNode()->Parent();
    playerControl = parent ? parent->GetComponent<PlayerControl>() : nullptr;
    if (!playerControl)
        engine::Log::Warningf("AttrackControl: {} is not under a PlayerControl", GetNode()->Path());
}

void AttrackControl::OnTriggerEnter(engine::Node& other) {
    if (other.tag == Contact::CocoaTreeTag && CanAttrack) {
        engine::Node* base = other.Parent();
        ChopTarget* tree = base ? base->GetComponent<ChopTarget>() : nullptr;
        if (!tree) {
            engine::Log::Warningf("AttrackControl: tree volume {} has no tree behaviour on its parent",
                                  other.Path());
        } else {
            // Stored before the unlock check: a locked tree is remembered too, but gets no tick
            // until it is entered again or OnTriggerEnterDemo is called.
            _cocoaControl = tree;
            if (tree->IsUnlocked()) {
                if (tree->IsBoxFull())
                    StopAttrack();
                else
                    StartAttrack();
                IsIn = true;
            }
        }
    }
    // A sleeping farmer or porter walked into is slapped awake; an awake one is left alone.
    if (other.layer == Contact::WorkerLayer)
        if (auto* worker = other.GetComponent<SleepyWorker>(); worker && worker->IsAsleep()) {
            if (PlayerControl* pc = playerControl.Get()) pc->AniSlap();
            worker->RemovedizzyFx();
        }
}

void AttrackControl::OnTriggerExit(engine::Node& other) {
    if (other.tag == Contact::CocoaTreeTag && CanAttrack) {
        StopAttrack();
        _cocoaControl.Reset();
        IsIn = false;
    }
}

void AttrackControl::OnTriggerEnterDemo(ChopTarget* tree) {
    if (!CanAttrack || !tree) return;
    _cocoaControl = tree;
    StartAttrack();
    IsIn = true;
}

void AttrackControl::AniAttackCocoaTree() {
    ChopTarget* tree = _cocoaControl.Get();
    // Walking skips the tick without cancelling it, so swings resume by themselves on the first
    // tick after the player stops.
    if (!tree || IsMove) return;
    // Asked anew on every tick, so the animation pauses while the tree has nothing to give and
    // picks up again once it has.
    if (tree->CanGivePod())
        if (PlayerControl* pc = playerControl.Get()) pc->AniAttackCocoaTree();
}

void AttrackControl::AttackCocoaTree() {
    ChopTarget* tree = _cocoaControl.Get();
    if (!tree) return;
    PlayerControl* pc = playerControl.Get();
    // Without a PlayerControl the hit is dealt from this node's own position instead of being
    // dropped.
    const glm::vec3 from = pc ? pc->GetNode()->Position() : GetNode()->Position();
    const int hits = engine::Random::Range(1, 4);  // 1, 2 or 3
    SoundMgr::Play("chop", tree->GetNode()->Position());
    for (int i = 0; i < hits; ++i) tree->DecreaseCocoa(from);
}

void AttrackControl::StopAttrack() {
    CancelInvoke(kSwing);
}

void AttrackControl::StartAttrack() {
    // One tick at a time: re-entering must not stack a second repeating swing.
    CancelInvoke(kSwing);
    InvokeRepeating(kSwing, SwingSeconds, SwingSeconds);
}
