#include "player/Celebration.h"

#include <glm/glm.hpp>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Node.h"
#include "engine/core/Tween.h"
#include "engine/gfx/DrawnMesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/WorldText.h"
#include "framework/Vibration.h"
#include "player/PlayerMgr.h"
#include "player/RecycleFx.h"
#include "player/SquashPop.h"

namespace {
/// The ring's growth (times its asset size) and how long it takes, seconds.
constexpr float kRingFrom = 0.35f;
constexpr float kRingTo = 1.6f;
constexpr float kRingSeconds = 0.6f;
}  // namespace

void Celebration::BurstAtPlayer() {
    engine::Node* player = PlayerMgr::Instance().Player.Get();
    if (!player) return;
    engine::Node* fx = RecycleFx::ShowOnce("levelUpPlayer", player, BurstSeconds);
    engine::Node* ring = fx ? fx->Find("ring") : nullptr;
    if (!ring) return;
    auto* mesh = ring->GetComponent<engine::MeshRenderer>();
    engine::Handle<engine::Node> h(ring);
    engine::Handle<engine::MeshRenderer> m(mesh);
    // The tween dies with the ring's node; a pooled ring starts over on its next burst.
    engine::Tween::Float([] { return 0.0f; },
                         [h, m](float t) {
                             if (engine::Node* n = h.Get())
                                 n->SetLocalScale(glm::vec3(kRingFrom + (kRingTo - kRingFrom) * t));
                             if (engine::MeshRenderer* r = m.Get()) r->SetAlpha(1.0f - t * t);
                         },
                         1.0f, kRingSeconds)
        .SetTarget(ring);
}

bool Celebration::OnlyLooks(const engine::Node& node, bool& hasMesh) {
    for (const auto& b : node.Behaviours()) {
        if (engine::DrawnMesh::Of(b.get())) {
            hasMesh = true;
            continue;
        }
        if (!dynamic_cast<const engine::WorldText*>(b.get()) &&
            !dynamic_cast<const engine::ParticleEffect*>(b.get()) && !dynamic_cast<const SquashPop*>(b.get()))
            return false;
    }
    for (const auto& c : node.Children())
        if (!OnlyLooks(*c, hasMesh)) return false;
    return true;
}

void Celebration::Purchase(engine::Node* piece, bool unlock) {
    BurstAtPlayer();
    // A paid-off lock pad usually hides, and what it bought shows beside it under one parent.
    if (piece && !piece->ActiveInHierarchy()) piece = piece->Parent();
    if (piece && piece->ActiveInHierarchy()) {
        // An unlock bursts where it opened too (a level-up's machine has its own burst).
        if (unlock) RecycleFx::ShowOnce("levelUp", piece, BurstSeconds);
        // Only the piece's models pop: scaling a node moves its children, and triggers, queue
        // spots or slots that game code reads must stay where they are.
        for (const auto& c : piece->Children()) {
            bool hasMesh = false;
            if (c->ActiveInHierarchy() && OnlyLooks(*c, hasMesh) && hasMesh)
                SquashPop::Play(c.get(), 0.25f, unlock ? 0.55f : 1.0f);
        }
    }
    Vibration::Buzz(Vibration::PurchaseMs);
}

void Celebration::LevelUp() {
    BurstAtPlayer();
    Vibration::Buzz(Vibration::LevelUpMs);
}

void Celebration::PlayerUpgrade() {
    BurstAtPlayer();
    Vibration::Buzz(Vibration::LevelUpMs);
}
