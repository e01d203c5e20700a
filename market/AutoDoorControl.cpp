/*
 * Opens the door when a body enters its trigger and schedules the close once the last one has
 * left. num counts the bodies inside, and both trigger handlers cancel a pending close first, so a
 * late arrival keeps the door open.
 */
#include "market/AutoDoorControl.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "framework/SoundMgr.h"
#include "player/AnimatorParams.h"

CL_REGISTER_COMPONENT(AutoDoorControl);

namespace {
constexpr const char* kClose = "CloseDoor";
}

AutoDoorControl::AutoDoorControl() {
    BindMethod(kClose, [this] { CloseDoor(); });
}

void AutoDoorControl::Awake() {
    animator_ = AnimatorParams::Find(GetNode());
}

void AutoDoorControl::OnTriggerEnter(engine::Node& other) {
    (void)other;
    CancelInvoke(kClose);
    AnimatorParams::SetBool(animator_.Get(), "Open", true);
    if (num == 0) SoundMgr::Play("door", GetNode()->Position());
    ++num;
}

void AutoDoorControl::OnTriggerExit(engine::Node& other) {
    (void)other;
    CancelInvoke(kClose);
    // Held at 0, so an exit without a counted enter cannot spoil later counts.
    num = std::max(num - 1, 0);
    if (num == 0) Invoke(kClose, CloseDelay);
}

void AutoDoorControl::CloseDoor() {
    AnimatorParams::SetBool(animator_.Get(), "Open", false);
}
