/*
 * Keeps a list of the farmers inside the box's area and, each frame, offers them the box through
 * the tree's BoxToPlayer until one accepts. The trigger callbacks maintain the list, while
 * BoxDisEmpty and BoxFull open the offer by setting BoxMoveOnce and clearing isEmpty. A successful
 * hand-over closes it until the next of these calls.
 */
#include "garden/BoxControl.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "framework/Contact.h"
#include "garden/cocoaControl.h"

CL_REGISTER_COMPONENT(BoxControl);

namespace {

bool IsFarmer(const engine::Node& n) {
    return n.tag == Contact::PlayerTag && n.layer == Contact::WorkerLayer;
}
}  // namespace

void BoxControl::Awake() {
    engine::Node* parent = GetNode()->Parent();
    _cocoaControl = parent ? parent->GetComponent<cocoaControl>() : nullptr;
    if (!_cocoaControl)
        engine::Log::Warningf("BoxControl: {} is not under a cocoaControl", GetNode()->Path());
}

void BoxControl::OnTriggerEnter(engine::Node& other) {
    if (!IsFarmer(other)) return;
    // A farmer already listed is not added again, so the single erase on exit removes it fully.
    if (std::find(person.begin(), person.end(), engine::Handle<engine::Node>(&other)) == person.end())
        person.emplace_back(&other);
}

void BoxControl::OnTriggerExit(engine::Node& other) {
    if (!IsFarmer(other)) return;
    const engine::Handle<engine::Node> h(&other);
    if (auto it = std::find(person.begin(), person.end(), h); it != person.end()) person.erase(it);
}

void BoxControl::Update() {
    cocoaControl* tree = _cocoaControl.Get();
    if (!tree || person.empty() || tree->isMoveCocoa || !BoxMoveOnce || isEmpty) return;
    // A copy: a hand-over changes the list.
    const std::vector<engine::Handle<engine::Node>> waiting = person;
    for (const auto& h : waiting) {
        engine::Node* worker = h.Get();
        if (!worker || !tree->BoxToPlayer(*worker, nowNum)) continue;
        // Everyone is dropped, not just the taker: the others are offered nothing until they enter
        // again.
        person.clear();
        BoxMoveOnce = false;
        return;
    }
}

void BoxControl::BoxDisEmpty(int num) {
    isEmpty = false;
    BoxMoveOnce = true;
    nowNum = num;
}

void BoxControl::BoxFull() {
    isFull = true;
    isEmpty = false;
    BoxMoveOnce = true;
}
