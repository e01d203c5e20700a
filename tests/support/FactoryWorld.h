#pragma once
#include <string>

#include "factory/ChocolateControl.h"
#include "factory/ConveyorMgr.h"
#include "factory/DisplayControl.h"
#include "factory/Factory0Control.h"
#include "factory/FactoryControl.h"
#include "factory/FactoryMgr.h"
#include "framework/LocalSave.h"
#include "support/GardenWorld.h"
#include "support/WalkingIn.h"

/// The garden world with the factory of the current world built from the game's own assets,
/// the first tree bought (so the factory shows). `Seed` values are saved before the factory loads.
class FactoryWorld : public GardenWorld {
protected:
    void SetUp() override {
        GardenWorld::SetUp();
        Garden().GardenLv(1);
        BeforeFactory();
        ManagerManifest::InitOnly({"ConveyorMgr", "FactoryMgr"});
        StepFrames(2);  // behaviours of the shown parts start
    }
    /// Tears the factory down and builds it again from the save, as a restart would.
    void Reload() {
        FactoryMgr::Instance().Clear();
        ConveyorMgr::Instance().Clear();
        StepFrames(1);
        ManagerManifest::InitOnly({"ConveyorMgr", "FactoryMgr"});
        StepFrames(2);
    }
    /// Runs after the garden and before the factory loads (seed saved values here).
    virtual void BeforeFactory() {}

    FactoryMgr& Factory() { return FactoryMgr::Instance(); }
    Factory0Control& Hall() { return *FactoryMgr::Instance().factory0Control.Get(); }
    FactoryControl& Line(int n) {
        return *FactoryMgr::Instance().FactoryControls.at(static_cast<size_t>(n - 1)).Get();
    }
    engine::Node& LineNode(int n) {
        return *FactoryMgr::Instance().FactorySum.at(static_cast<size_t>(n - 1)).Get();
    }
    engine::Node& HallNode() { return *Hall().GetNode(); }
    /// A node below the first hall or line `n` (0 = hall).
    engine::Node* At(int n, const std::string& path) {
        engine::Node& root = n == 0 ? HallNode() : LineNode(n);
        return root.Find(path);
    }
    /// Every behaviour on `volume` hears `body` enter or leave.
    static void Enter(engine::Node& volume, engine::Node& body) {
        const WalkingIn walking;
        for (auto* b : volume.GetComponents<engine::Behaviour>()) b->OnTriggerEnter(body);
    }
    static void Leave(engine::Node& volume, engine::Node& body) {
        for (auto* b : volume.GetComponents<engine::Behaviour>()) b->OnTriggerExit(body);
    }
    /// Opens the first hall and line 1 through the hall's pad.
    void OpenHall() {
        Enter(*At(0, "Lock"), Character());
        StepFrames(20);
        Leave(*At(0, "Lock"), Character());
        StepFrames(200);  // the unlock animation
    }
    /// A body tagged "Player" on the workers' layer, as farmers and sellers are.
    engine::Node& Farmer() {
        engine::Node* n = scene->CreateNode("farmer");
        n->tag = "Player";
        n->layer = 7;
        return *n;
    }
    int Riding() const { return static_cast<int>(FactoryMgr::Instance().ChocolateControls.size()); }
};
