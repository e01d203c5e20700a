#include "player/Celebration.h"

#include <glm/glm.hpp>

#include "engine/core/Node.h"
#include "engine/core/Tween.h"
#include "engine/gfx/MeshRenderer.h"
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

void Celebration::Purchase(engine::Node* piece) {
    BurstAtPlayer();
    if (piece && piece->ActiveInHierarchy()) SquashPop::Play(piece, 0.25f, 0.55f);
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
