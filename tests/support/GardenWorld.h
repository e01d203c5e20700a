#pragma once
#include "garden/BoxControl.h"
#include "garden/GardenMgr.h"
#include "garden/cocoaControl.h"
#include "player/AttrackControl.h"
#include "player/CurrencyMgr.h"
#include "support/PlayerWorld.h"
#include "support/WalkingIn.h"

/// The player with the garden of the current world and the gold balance loaded.
class GardenWorld : public PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        ManagerManifest::InitOnly({"GardenMgr", "CurrencyMgr"});
    }
    GardenMgr& Garden() { return GardenMgr::Instance(); }
    cocoaControl& Tree(size_t n) { return *GardenMgr::Instance().cocoaControls.at(n).Get(); }
    engine::Node& Reach() { return *Character().Find("AttrackPos"); }
    engine::Node& Area(size_t n) { return *Tree(n).GetNode()->Find("area"); }
    engine::Node& TreeVolume(size_t n) { return *Tree(n).cocoaTree.Get(); }
    /// The player's body and reach step into tree `n`'s area (as the physics would report it).
    void Enter(size_t n) {
        const WalkingIn walking;
        for (auto* b : Area(n).GetComponents<engine::Behaviour>()) {
            b->OnTriggerEnter(Character());
            b->OnTriggerEnter(Reach());
        }
        for (auto* b : Reach().GetComponents<engine::Behaviour>()) b->OnTriggerEnter(TreeVolume(n));
    }
    void Leave(size_t n) {
        for (auto* b : Reach().GetComponents<engine::Behaviour>()) b->OnTriggerExit(TreeVolume(n));
        for (auto* b : Area(n).GetComponents<engine::Behaviour>()) {
            b->OnTriggerExit(Reach());
            b->OnTriggerExit(Character());
        }
    }
    /// Unlocks tree `n` by paying its price from fresh gold.
    void Buy(size_t n) {
        CurrencyMgr::Instance().Gold(Tree(n).money);
        Tree(n).DecreaseGold();
    }
    /// Grows `pods` pods on an unlocked tree.
    void Grow(size_t n, int pods) {
        for (int i = 0; i < 60 * 20 && Tree(n).nowCocoaNum < pods; ++i) StepFrames(1);
    }
};
