/*
 * Opens a door for the player tag and porters and closes it after a delay. Enter and exit events
 * keep a count of bodies, and each of them cancels a pending close, which is scheduled again only
 * when the count reaches zero.
 */
#include "market/DoorControl.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "framework/SoundMgr.h"
#include "market/MarketContacts.h"
#include "player/AnimatorParams.h"

CL_REGISTER_COMPONENT(DoorControl);

namespace {
constexpr const char* kClose = "closeDoor";

bool Opens(const engine::Node& n) {
    return n.tag == Contact::PlayerTag || MarketContacts::IsPorter(n);
}
}  // namespace

DoorControl::DoorControl() {
    BindMethod(kClose, [this] { closeDoor(); });
}

void DoorControl::Awake() {
    animator_ = AnimatorParams::Find(GetNode());
}

void DoorControl::OnTriggerEnter(engine::Node& other) {
    if (!Opens(other)) return;
    CancelInvoke(kClose);
    // Someone returning during the closing delay finds isOpen still true, so the door neither
    // swings nor sounds again.
    if (!isOpen && num == 0) {
        const bool fromBelow = other.Position().z < GetNode()->Position().z;
        AnimatorParams::SetBool(animator_.Get(), fromBelow ? "UpOpen" : "DownOpen", true);
        isOpen = true;
        SoundMgr::Play("door", GetNode()->Position());
    }
    ++num;
}

void DoorControl::OnTriggerExit(engine::Node& other) {
    if (!Opens(other)) return;
    CancelInvoke(kClose);
    // An exit without a counted enter must not drive the count below zero, or the next visitor
    // would not bring it back to one.
    num = std::max(num - 1, 0);
    if (num == 0) Invoke(kClose, CloseDelay);
}

void DoorControl::closeDoor() {
    // The side that opened is not remembered, so both flags are cleared.
    AnimatorParams::SetBool(animator_.Get(), "UpOpen", false);
    AnimatorParams::SetBool(animator_.Get(), "DownOpen", false);
    isOpen = false;
}
