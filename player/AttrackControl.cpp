#include "player/AttrackControl.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/SoundMgr.h"
#include "garden/cocoaControl.h"
#include "player/PlayerControl.h"

CL_REGISTER_COMPONENT(AttrackControl);

namespace {
constexpr const char* kSwing = "AniAttackCocoaTree";
}

AttrackControl::AttrackControl() {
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
    if (other.tag == "cocoaTree" && CanAttrack) {
        engine::Node* base = other.Parent();
        cocoaControl* tree = base ? base->GetComponent<cocoaControl>() : nullptr;
        if (!tree) {
            engine::Log::Warningf("AttrackControl: tree volume {} has no cocoaControl on its parent",
                                  other.Path());
        } else {
            _cocoaControl = tree;
            if (tree->isUnlock) {
                if (tree->isFull)
                    StopAttrack();
                else
                    StartAttrack();
                IsIn = true;
            }
        }
    }
    // Waking sleeping farmers and porters with a slap joins here with the workers (layer 7).
}

void AttrackControl::OnTriggerExit(engine::Node& other) {
    if (other.tag == "cocoaTree" && CanAttrack) {
        StopAttrack();
        _cocoaControl.Reset();
        IsIn = false;
    }
}

void AttrackControl::OnTriggerEnterDemo(cocoaControl* tree) {
    if (!CanAttrack || !tree) return;
    _cocoaControl = tree;
    StartAttrack();
    IsIn = true;
}

void AttrackControl::AniAttackCocoaTree() {
    cocoaControl* tree = _cocoaControl.Get();
    if (!tree || IsMove) return;
    if (!tree->nowInTreePlayer.empty() && !tree->isFull && tree->nowCocoaNum > 0)
        if (PlayerControl* pc = playerControl.Get()) pc->AniAttackCocoaTree();
}

void AttrackControl::AttackCocoaTree() {
    cocoaControl* tree = _cocoaControl.Get();
    if (!tree) return;
    PlayerControl* pc = playerControl.Get();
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
