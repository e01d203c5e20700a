/*
 * Runs one world's factory. Init reads the saved level and the sum still owed, fetches the factory
 * node for the world and fills the parallel line lists that the other methods work on. The level
 * setter drives progress: it reprices the next line, announces a newly opened one, refreshes the
 * view, saves and sends the change. SetView turns that level and the garden's state into visible
 * nodes. Belt items are listed separately, and Clear recycles those still riding before it drops
 * the scene handles. LevelMgr must already hold the right world when Init runs, as the price and
 * the scene path depend on it.
 */
#include "factory/FactoryMgr.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshWorld.h"
#include "factory/ChocolateControl.h"
#include "factory/ConveyorMgr.h"
#include "factory/DisplayControl.h"
#include "factory/Factory0Control.h"
#include "factory/FactoryControl.h"
#include "factory/FactoryUtil.h"
#include "framework/EventMgr.h"
#include "framework/LevelMgr.h"
#include "framework/LocalSave.h"
#include "framework/ObjectPool.h"
#include "framework/SavedInt.h"
#include "framework/Send.h"
#include "framework/WorldKey.h"
#include "garden/GardenMgr.h"
#include "market/MarketControl.h"
#include "market/MarketMgr.h"

namespace {
constexpr const char* kOwner = "FactoryMgr";
}

// Level 2 in world 1 costs 2 x (1000 + 500) = 3000. ClosedLv (-1) gives 0 in each world, so
// nothing is owed before the hall opens.
int FactoryMgr::LinePrice(int level, int world) {
    return (world + 1) * (500 * level + 500);
}

void FactoryMgr::Init() {
    engine::Scene* scene = engine::Scene::Current();
    if (!FactoryF && scene) FactoryF = scene->CreateNode("FactoryF");
    const int world = LevelMgr::Instance().level();
    // The level is loaded before the owed sum because it sets that sum's upper limit: level 0 in
    // world 0 allows 0..500, level -1 only 0..0.
    m_FactoryLv = SavedInt(kOwner, WorldKey::Of(FACTORYLV), ClosedLv).Range(ClosedLv, LineCount).Load();
    m_FactoryLockMoney = SavedInt(kOwner, WorldKey::Of(FACTORYLOCKMONEY))
                             .Range(0, std::max(LinePrice(m_FactoryLv, world), 0))
                             .Load();

    Factory =
        ObjectPool::Instance().GetGO("MainRoad", "factory/" + std::to_string(world), FactoryF.Get(), false);
    FactorySum.clear();
    FactoryControls.clear();
    engine::Node* factory = Factory.Get();
    if (!factory) {
        engine::Log::Error("FactoryMgr: no factory scene, the cocoa goes nowhere");
        return;
    }
    normal = FactoryUtil::Find(factory, "flowLine/normal", kOwner);
    if (engine::Node* lines = normal.Get()) {
        // Both lists get one entry per child, even for a child without a FactoryControl, so index
        // i means line i + 1 in either. Lines start hidden and SetView, called last, shows the
        // right ones.
        for (const auto& line : lines->Children()) {
            FactorySum.emplace_back(line.get());
            FactoryControls.emplace_back(line->GetComponent<FactoryControl>());
            line->SetActive(false);
        }
    }
    if (static_cast<int>(FactorySum.size()) != LineCount)
        engine::Log::Warningf("FactoryMgr: the factory has {} lines of {}", FactorySum.size(), LineCount);
    engine::Node* hall = FactoryUtil::Find(factory, "flowLine/0", kOwner);
    factory0Control = hall ? hall->GetComponent<Factory0Control>() : nullptr;
    if (Factory0Control* h = factory0Control.Get()) h->OnStart();
    ConveyorMgr::Instance().BuildZones(factory);
    SetView();
}

void FactoryMgr::Clear() {
    if (engine::Node* root = FactoryF.Get()) root->Destroy();
    // The loop walks a copy and the member list is emptied first, so a RemoveChocolate call made
    // while an item is recycled cannot disturb the iteration.
    const std::vector<engine::Handle<ChocolateControl>> riding = ChocolateControls;
    ChocolateControls.clear();
    for (const auto& h : riding)
        if (ChocolateControl* item = h.Get()) item->RecObj();
    FactorySum.clear();
    FactoryControls.clear();
    FactoryF.Reset();
    Factory.Reset();
    normal.Reset();
    factory0Control.Reset();
}

void FactoryMgr::SetView() {
    engine::Node* factory = Factory.Get();
    const bool open = GardenMgr::Instance().GardenLv() > 0;
    if (factory) factory->SetActive(open);
    if (engine::Node* conveyor = ConveyorMgr::Instance().ConveyorF.Get()) {
        // Must be read before SetActive changes the state it looks at; it limits the rebake to the
        // moment the conveyor goes from hidden to shown.
        const bool opening = open && !conveyor->ActiveSelf();
        conveyor->SetActive(open);
        // The navmesh of a world is baked when the world is built; a factory that opens later
        // (the first tree bought) cuts its belts and machines out of the walkable floor then.
        const engine::Scene* scene = conveyor->GetScene();
        const auto* nav = scene ? scene->GetSystem<engine::NavMeshWorld>() : nullptr;
        if (opening && nav && nav->IsBaked()) LevelMgr::BakeNavMesh();
    }
    if (!open) return;
    for (size_t i = 0; i < FactorySum.size(); ++i)
        FactoryUtil::Show(FactorySum[i], static_cast<int>(i) <= m_FactoryLv);
}

bool FactoryMgr::FirstGetCocoa() const {
    const Factory0Control* hall = factory0Control.Get();
    return hall && hall->cocoaNum() > 0;
}

engine::Node* FactoryMgr::GetChococlatePos(int bh) const {
    if (bh < 1 || bh > static_cast<int>(FactoryControls.size())) return nullptr;
    const FactoryControl* line = FactoryControls[static_cast<size_t>(bh - 1)].Get();
    return line ? line->DisplaySign.Get() : nullptr;
}

void FactoryMgr::FactoryLv(int value) {
    const int clamped = std::clamp(value, ClosedLv, LineCount);
    if (clamped != value)
        engine::Log::Warningf("FactoryMgr: factory level {} is outside {}..{}, using {}", value, ClosedLv,
                              LineCount, clamped);
    const int world = LevelMgr::Instance().level();
    // Compares with the old level, so it has to run before m_FactoryLv is assigned. Setting the
    // same level again keeps a partly paid sum instead of restoring the full price.
    if (clamped != m_FactoryLv) FactoryLockMoney(LinePrice(clamped, world));
    // A level of 1 or more that rises opens a line (line 1 with the hall, from -1).
    const bool lineOpened = clamped > m_FactoryLv && clamped >= 1;
    m_FactoryLv = clamped;
    if (lineOpened)
        EventMgr::Instance().SetEvent("UnlockProductLine" + std::to_string(world), {{"LineGrade", clamped}});
    if (clamped >= 0) SetView();
    LocalSave::SetInt(WorldKey::Of(FACTORYLV), clamped);
    Send::SendMsg<SendType::FactoryLvChange>({});
    if (clamped == 1) {
        auto& market = MarketMgr::Instance();
        market.ChangeChocolateNum(0, market.chocolateNum()[0] + 1);
        // Kind 1 is offered: its first shelf shows its unlock pad.
        if (MarketControl* shelves = market.marketControl.Get())
            shelves->UnLockView(0, 0, DisplayGoodsCondition::Lock);
    }
}

void FactoryMgr::FactoryLockMoney(int value) {
    m_FactoryLockMoney = value;
    LocalSave::SetInt(WorldKey::Of(FACTORYLOCKMONEY), value);
}

void FactoryMgr::AddChocolate(ChocolateControl* item) {
    if (item) ChocolateControls.emplace_back(item);
}

// Removes each entry that matches, so an item listed twice goes completely. A null `item` just
// clears out the dead entries.
void FactoryMgr::RemoveChocolate(ChocolateControl* item) {
    // Items leave the list from anywhere in it; dead entries go on the way.
    ChocolateControls.erase(std::remove_if(ChocolateControls.begin(), ChocolateControls.end(),
                                           [item](const engine::Handle<ChocolateControl>& h) {
                                               ChocolateControl* c = h.Get();
                                               return !c || c == item;
                                           }),
                            ChocolateControls.end());
}
