/*
 * Shows a bubble when its player's stack goes from not full to full, and hides it once its time is
 * up. Awake finds the player and starts listening, a change message may call ToShow, and Update
 * runs the timer.
 */
#include "market/DiaControl.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "framework/Send.h"
#include "player/PlayerControl.h"

CL_REGISTER_COMPONENT(DiaControl);

void DiaControl::Awake() {
    // The bubble belongs to the character it stands on.
    for (engine::Node* n = GetNode()->Parent(); n && !player_; n = n->Parent())
        player_ = n->GetComponent<PlayerControl>();
    // A stack already full on waking counts as announced, so the next message about it shows
    // nothing.
    if (PlayerControl* player = player_.Get()) wasFull_ = player->SearchChocolateMax();
    // Hidden until asked (a node shown by ToShow wakes with CanShow already set). Messages
    // reach the bubble while it is hidden.
    if (!CanShow) GetNode()->SetActive(false);
    carriedListener_ =
        Send::Listen<SendType::ChocolateNumChange>([this](const auto& p) { OnChocolateNumChange(p); });
}

void DiaControl::OnDestroy() {
    carriedListener_.Disconnect();
}

void DiaControl::OnChocolateNumChange(const SendPayload<SendType::ChocolateNumChange>&) {
    const PlayerControl* player = player_.Get();
    if (!player) return;
    // An empty stack does not count as full, whatever SearchChocolateMax() says.
    const bool full = player->nowChocolateNum() > 0 && player->SearchChocolateMax();
    if (full && !wasFull_) ToShow();
    wasFull_ = full;
}

void DiaControl::ToShow() {
    // Restarting the time lets a repeated call extend a bubble already on show.
    nowTime = 0.0f;
    CanShow = true;
    GetNode()->SetActive(true);
}

void DiaControl::Update() {
    if (!CanShow) return;
    GetNode()->SetEulerAngles(glm::vec3(0.0f, 90.0f, 50.0f));
    engine::Scene* scene = GetScene();
    if (nowTime < maxTime) {
        nowTime += onceTime * (scene ? scene->Time().deltaTime : 0.0f);
        return;
    }
    CanShow = false;
    GetNode()->SetActive(false);
    nowTime = 0.0f;
}
