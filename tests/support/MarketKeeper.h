#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/Behaviour.h"
#include "market/CounterControl.h"
#include "market/CounterOne.h"
#include "market/CounterUnLockTrigger.h"
#include "market/DisplayGoodsControl.h"
#include "market/DisplayGoodsRoot.h"
#include "market/MarketMgr.h"

/// Keeps a running market in business without a factory: every open shelf is topped up once it
/// runs below half, and every open counter has a worker on its work spot.
class MarketKeeper : public engine::Behaviour {
public:
    /// Shelves refilled so far (chocolates put on).
    int refilled = 0;
    /// Kinds whose shelves are left as they are (empty, as a slow line would leave them).
    std::vector<int> unstocked;

    void Update() override {
        for (const auto& h : MarketMgr::Instance().displayGoodsControls) {
            DisplayGoodsControl* shelf = h.Get();
            if (!shelf || shelf->displayGoodsCondition != DisplayGoodsCondition::UnLock) continue;
            if (std::find(unstocked.begin(), unstocked.end(), shelf->bh) != unstocked.end()) continue;
            DisplayGoodsRoot* root = shelf->nowdisplayGoodsRoot.Get();
            if (!root || root->nowTureNum != root->nowNum || 2 * root->nowNum >= root->SlotCount()) continue;
            refilled += root->SlotCount() - root->nowNum;
            root->SetGoods(root->SlotCount());
        }
        if (CounterControl* counters = MarketMgr::Instance().counterControl.Get())
            for (const auto& one : counters->counterOnes)
                if (CounterOne* c = one.Get())
                    if (CounterUnLockTrigger* open = c->counterUnLockTrigger.Get())
                        if (open->GetNode()->ActiveInHierarchy() && open->num == 0) open->AddWorker();
    }
};
