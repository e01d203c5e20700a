/*
 * Shows a number of cocoa models by switching the children of "cocoa" on or off. The parts are
 * looked up once, by whichever of Awake and OnStart comes first.
 */
#include "player/WoodBacketControl.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"

CL_REGISTER_COMPONENT(WoodBacketControl);

void WoodBacketControl::Awake() {
    // A basket kept hidden wakes only when first shown, possibly after OnStart filled it.
    if (found_) return;
    FindParts();
    AllToDisable();
}

void WoodBacketControl::FindParts() {
    // Set before the search, so a basket without the child is searched and warned about just once.
    found_ = true;
    cocoas.clear();
    engine::Node* holder = GetNode()->Find("cocoa");
    cocoa = holder;
    if (!holder) {
        engine::Log::Warningf("WoodBacketControl: {} has no child \"cocoa\"", GetNode()->Path());
        return;
    }
    for (const auto& child : holder->Children()) cocoas.emplace_back(child.get());
}

void WoodBacketControl::OnStart(int nowNum) {
    if (!found_) FindParts();
    // With nowNum 2, indexes 0 and 1 show; zero or less hides them all, and a number above the
    // count shows them all.
    for (size_t i = 0; i < cocoas.size(); ++i)
        if (engine::Node* n = cocoas[i].Get()) n->SetActive(static_cast<int>(i) < nowNum);
}

void WoodBacketControl::AllToDisable() {
    OnStart(0);
}
