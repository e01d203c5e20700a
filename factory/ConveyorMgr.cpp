/*
 * Builds the world's conveyor, keeps its splines as a numbered list and translates between number
 * and spline in both directions. Init has to come first, since the lookups and BuildZones read the
 * list it fills. Riding items use the same numbers to find the zones of their belt.
 */
#include "factory/ConveyorMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/spline/Spline.h"
#include "framework/Contact.h"
#include "framework/ObjectPool.h"

void ConveyorMgr::Init() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) {
        engine::Log::Error("ConveyorMgr: no scene to build the conveyor in");
        return;
    }
    // The belts' and machines' blockers stop the player and nothing else.
    auto& physics = scene->GetOrAddSystem<engine::PhysicsWorld>();
    for (int layer = 0; layer < engine::PhysicsWorld::LayerCount; ++layer)
        physics.SetLayerCollision(Contact::PlayerOnlyLayer, layer, layer == Contact::PlayerLayer);
    if (!ConveyorF) ConveyorF = scene->CreateNode("ConveyorF");
    Conveyor = ObjectPool::Instance().GetGO("Factory", "conveyor", ConveyorF.Get(), false);
    // Emptied before the conveyor is checked, so after a failed Init each lookup reports no spline
    // instead of an old one.
    SplineSum.clear();
    engine::Node* conveyor = Conveyor.Get();
    if (!conveyor) {
        engine::Log::Error("ConveyorMgr: no conveyor, items cannot ride");
        return;
    }
    conveyor->SetPosition(InitPos);
    // Children without a Spline take no number, so the index counts splines, not children.
    for (const auto& child : conveyor->Children()) {
        if (auto* s = child->GetComponent<engine::Spline>()) SplineSum.emplace_back(s);
    }
    if (static_cast<int>(SplineSum.size()) < SplineCount)
        engine::Log::Warningf("ConveyorMgr: the conveyor has {} splines of {}", SplineSum.size(),
                              SplineCount);
}

void ConveyorMgr::Clear() {
    zones.Clear();
    SplineSum.clear();
    if (engine::Node* root = ConveyorF.Get()) root->Destroy();
    ConveyorF.Reset();
    Conveyor.Reset();
}

engine::Spline* ConveyorMgr::Spline(int index) const {
    if (index < 0 || index >= static_cast<int>(SplineSum.size())) {
        engine::Log::Warningf("ConveyorMgr: no spline {} (the conveyor has {})", index, SplineSum.size());
        return nullptr;
    }
    return SplineSum[static_cast<size_t>(index)].Get();
}

int ConveyorMgr::IndexOf(const engine::Spline* spline) const {
    // The null test matters: an entry whose spline is gone also yields null and would otherwise
    // match a null argument.
    for (size_t i = 0; i < SplineSum.size(); ++i)
        if (spline && SplineSum[i].Get() == spline) return static_cast<int>(i);
    return -1;
}

void ConveyorMgr::BuildZones(engine::Node* factory) {
    // Zones are listed in the order of SplineSum, so an index from IndexOf also selects the right
    // zone list. Call this after Init.
    zones.Build({factory, ConveyorF.Get()}, SplineSum);
}
