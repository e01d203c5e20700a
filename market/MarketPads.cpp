/*
 * Stateless helpers that turn a price and its unpaid rest into a fill share, write that share to
 * an image at once or over time, and relocate the player. A null node, or one without an image,
 * leaves the fill helpers with nothing to do.
 */
#include "market/MarketPads.h"

#include <algorithm>

#include "engine/core/Tween.h"
#include "engine/physics/CharacterMover.h"
#include "engine/ui/Image.h"
#include "player/PlayerMgr.h"

float MarketPads::FillRatio(int moneyMax, int remaining) {
    if (moneyMax <= 0) return 1.0f;
    // With moneyMax 200 and remaining 50 this is 150 / 200 = 0.75. A remaining above the price
    // goes negative and is clamped to 0.
    const float r = static_cast<float>(moneyMax - remaining) / static_cast<float>(moneyMax);
    return std::clamp(r, 0.0f, 1.0f);
}

void MarketPads::FillTo(engine::Node* imageNode, float target, float seconds) {
    auto* image = imageNode ? imageNode->GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    // The tween's callbacks run after this call has returned, so they capture a handle and check
    // it on each use; a raw pointer could outlive the image.
    engine::Handle<engine::Image> h(image);
    engine::Tween::Float([h] { return h ? h->fillAmount : 0.0f; },
                         [h](float v) {
                             if (engine::Image* i = h.Get()) i->fillAmount = std::clamp(v, 0.0f, 1.0f);
                         },
                         std::clamp(target, 0.0f, 1.0f), seconds)
        .SetTarget(imageNode);
}

void MarketPads::SetFill(engine::Node* imageNode, float value) {
    if (auto* image = imageNode ? imageNode->GetComponent<engine::Image>() : nullptr)
        image->fillAmount = std::clamp(value, 0.0f, 1.0f);
}

void MarketPads::MovePlayerTo(const engine::Node* spot) {
    engine::Node* player = PlayerMgr::Instance().Player.Get();
    if (!player || !spot) return;
    auto* mover = player->GetComponent<engine::CharacterMover>();
    // The null checks come before this, so no early return can leave the mover disabled.
    if (mover) mover->SetEnabled(false);
    player->SetPosition(spot->Position());
    if (mover) mover->SetEnabled(true);
}
