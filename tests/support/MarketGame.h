#pragma once
#include <functional>

#include "app/GameBoot.h"
#include "market/CustomerControl.h"
#include "market/CustomerMgr.h"
#include "support/BusyMarketSave.h"
#include "support/FreshGame.h"
#include "support/MarketKeeper.h"

/// The whole game started in-process on a save of a grown market (world `World()`), with a
/// keeper that stocks its shelves and staffs its counters.
class MarketGame : public FreshGame {
protected:
    void SetUp() override {
        FreshGame::SetUp();
        SeedBusyMarket(store, World());
        GameBoot::Install(*scene, store);
        keeper = scene->CreateNode("MarketKeeper")->AddComponent<MarketKeeper>();
        StepFrames(2);
    }
    virtual int World() const { return 0; }

    /// Steps frames of `dt` until `done` holds or `seconds` of game time have passed; returns
    /// whether it held.
    bool RunUntil(const std::function<bool()>& done, float seconds, float dt = 1.0f / 60.0f) {
        for (float t = 0.0f; t < seconds; t += dt) {
            if (done()) return true;
            scene->Step(dt);
        }
        return done();
    }
    /// Live customers' behaviours.
    std::vector<CustomerControl*> Customers() {
        std::vector<CustomerControl*> out;
        for (const auto& h : CustomerMgr::Instance().CustomerSum)
            if (engine::Node* n = h.Get())
                if (n->ActiveInHierarchy())
                    if (auto* c = n->GetComponent<CustomerControl>()) out.push_back(c);
        return out;
    }

    MarketKeeper* keeper = nullptr;
};
