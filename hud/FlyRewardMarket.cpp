/*
 * Gathers the market figures behind the flying reward into one plain struct, and sends the reward
 * bus. The bus is fetched from the object pool, checked for its BusControl and only then started,
 * so a true result means that a bus was set going.
 */
#include "hud/FlyRewardMarket.h"

#include "engine/core/Log.h"
#include "framework/ObjectPool.h"
#include "market/BusControl.h"
#include "market/CounterUnLockTrigger.h"
#include "market/CustomerMgr.h"
#include "market/MarketMgr.h"

namespace {

/// The price rate of cashier counter `bh`; 1 (a new counter's rate) while it is missing.
float PriceRateOf(int bh) {
    const CounterUnLockTrigger* trigger = MarketMgr::Instance().CounterTrigger(bh);
    return trigger ? trigger->priceRate : 1.0f;
}

}  // namespace

FlyRewardMarket FlyRewardMarket::Read() {
    MarketMgr& market = MarketMgr::Instance();
    const CustomerMgr& customers = CustomerMgr::Instance();
    FlyRewardMarket m;
    m.openShelves = market.ReturnDisplayChocolateNum();
    m.priceRate0 = PriceRateOf(0);
    m.priceRate1 = PriceRateOf(1);
    m.customerMaxTime = customers.maxTime;
    m.customerSpeed = customers.speed;
    return m;
}

bool FlyRewardMarket::StartBus() {
    ObjectPool& pool = ObjectPool::Instance();
    engine::Node* bus = pool.GetGO("AD", "Bus", pool.GetTrans(), false);
    if (!bus) {
        engine::Log::Warning("FlyReward2Window: no bus (AD/Bus)");
        return false;
    }
    BusControl* control = bus->GetComponent<BusControl>();
    if (!control) {
        engine::Log::Warningf("FlyReward2Window: {} has no BusControl", bus->Path());
        // The node is already out of the pool here, so it goes back before the failure is
        // reported.
        pool.Recycle(bus, true);
        return false;
    }
    control->OnStart();
    return true;
}
