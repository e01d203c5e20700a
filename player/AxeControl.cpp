/*
 * Compares the player's z on entering and leaving a trigger volume and passes the direction of the
 * crossing to PlayerControl::AxeActive, ignoring a player who carries something.
 */
#include "player/AxeControl.h"

#include "engine/assets/ComponentRegistry.h"
#include "framework/Contact.h"
#include "player/PlayerControl.h"
#include "player/PlayerMgr.h"

CL_REGISTER_COMPONENT(AxeControl);

PlayerControl* AxeControl::PlayerOf(engine::Node& other) {
    // Farmers are tagged "Player" too, but walk on the worker layer.
    if (other.tag != Contact::PlayerTag || other.layer == Contact::WorkerLayer) return nullptr;
    PlayerControl* pc = other.GetComponent<PlayerControl>();
    // A player body without its own PlayerControl falls back to the manager's, so the result can
    // still be null.
    if (!pc) pc = PlayerMgr::Instance().playerControl.Get();
    playerControl = pc;
    return pc;
}

void AxeControl::OnTriggerEnter(engine::Node& other) {
    PlayerControl* pc = PlayerOf(other);
    if (pc && !pc->JudgeCarry()) startPos = other.Position().z;
}

void AxeControl::OnTriggerExit(engine::Node& other) {
    PlayerControl* pc = PlayerOf(other);
    if (!pc || pc->JudgeCarry()) return;
    endPos = other.Position().z;
    // Entering at z 5 and leaving at z 3 gives 2, so true; the reverse gives false, and equal
    // values change nothing.
    if (startPos != endPos) pc->AxeActive(startPos - endPos > 0.0f);
}
