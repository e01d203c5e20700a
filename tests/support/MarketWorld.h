#pragma once
#include <any>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "framework/EventMgr.h"
#include "framework/LevelMgr.h"
#include "framework/ManagerManifest.h"
#include "market/CounterControl.h"
#include "market/CounterOne.h"
#include "market/CounterUnLockTrigger.h"
#include "market/CustomerControl.h"
#include "market/CustomerMgr.h"
#include "market/DisplayGoodsControl.h"
#include "market/DisplayGoodsRoot.h"
#include "market/DisplayGoodsSignTrigger.h"
#include "market/MarketControl.h"
#include "market/MarketMgr.h"
#include "player/CurrencyMgr.h"
#include "player/PlayerControl.h"
#include "player/PlayerMgr.h"
#include "support/FreshGame.h"
#include "support/WalkingIn.h"

/// The ground, the player and the market of world `World()` built from the game's own assets,
/// on the progress a test writes into the store first (`Seed`).
class MarketWorld : public FreshGame {
protected:
    void SetUp() override {
        FreshGame::SetUp();
        events().clear();
        EventMgr::SetSink([](const std::string& name, const EventProperties& props) {
            events().push_back({name, props});
        });
        store.SetInt("LEVEL", World());
        Seed();
        ManagerManifest::InitOnly(
            {"ObjectPool", "LevelMgr", "BattleMgr", "PlayerMgr", "CurrencyMgr", "MarketMgr", "CustomerMgr"});
        LevelMgr::BakeNavMesh();
        PlayerMgr::Instance().StartBattle();
        StepFrames(1);
        events().clear();
    }
    void TearDown() override {
        EventMgr::SetSink(nullptr);
        FreshGame::TearDown();
    }
    virtual int World() const { return 0; }
    /// Writes the saved progress the market is built from.
    virtual void Seed() {}

    /// Saved progress of kind `kind` (1..5) in the current world.
    void SeedKind(int kind, int num, int lv, int money) {
        const std::string k = std::to_string(kind) + std::to_string(World());
        store.SetInt("CHOCOLATENUM" + k, num);
        store.SetInt("CHOCOLATELV" + k, lv);
        store.SetInt("CHOCOLATEMONEY" + k, money);
    }

    struct Event {
        std::string name;
        EventProperties props;
    };
    static std::vector<Event>& events() {
        static std::vector<Event> e;
        return e;
    }
    static int EventInt(const Event& e, const std::string& prop) {
        return std::any_cast<int>(e.props.at(prop));
    }
    /// The first event of that name, or null.
    static const Event* FindEvent(const std::string& name) {
        for (const Event& e : events())
            if (e.name == name) return &e;
        return nullptr;
    }

    MarketMgr& Market() { return MarketMgr::Instance(); }
    DisplayGoodsControl& Shelf(int kind, int num) {
        return *Market()
                    .nowShelfs.at(static_cast<size_t>(kind - 1))
                    .displayGoodsControls.at(static_cast<size_t>(num))
                    .Get();
    }
    DisplayGoodsRoot& Goods(int kind, int num) { return *Shelf(kind, num).nowdisplayGoodsRoot.Get(); }
    DisplayGoodsSignTrigger& UnlockPad(int kind, int num) {
        return *Shelf(kind, num).Sign->GetComponent<DisplayGoodsSignTrigger>();
    }
    CounterControl& Counters() { return *Market().counterControl.Get(); }
    CounterOne& Counter(int n) { return *Counters().counterOnes.at(static_cast<size_t>(n)).Get(); }
    CounterUnLockTrigger& OpenCounter(int n) { return *Counter(n).counterUnLockTrigger.Get(); }
    engine::Node& Player() { return *PlayerMgr::Instance().Player.Get(); }
    PlayerControl& Carry() { return *PlayerMgr::Instance().playerControl.Get(); }

    /// A body touches or leaves a volume, as the physics would report it to every behaviour there.
    static void Enter(engine::Node& volume, engine::Node& body) {
        const WalkingIn walking;
        for (auto* b : volume.GetComponents<engine::Behaviour>()) b->OnTriggerEnter(body);
    }
    static void Leave(engine::Node& volume, engine::Node& body) {
        for (auto* b : volume.GetComponents<engine::Behaviour>()) b->OnTriggerExit(body);
    }
    /// A detached stand-in body with a tag and layer (a worker, a porter).
    engine::Node& Body(const std::string& tag, int layer) {
        engine::Node* n = scene->CreateNode("Body" + std::to_string(bodies_++));
        n->tag = tag;
        n->layer = layer;
        return *n;
    }
    /// A customer spawned by the manager as the bus would, with need (kind, count), at `at`.
    CustomerControl& SpawnCustomer(int kind, const glm::vec3& at) {
        CustomerMgr::Instance().AddCustomer(kind, at);
        engine::Node* n = CustomerMgr::Instance().CustomerSum.back().Get();
        StepFrames(1);
        return *n->GetComponent<CustomerControl>();
    }

private:
    int bodies_ = 0;
};
