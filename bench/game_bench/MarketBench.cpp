// The whole game booted headless on a grown market: all five kinds on the shelves, both counters
// open and staffed, 30 walking customers and a bus load of 10 shopping and queueing. One
// iteration is one frame of game logic, physics and navigation, without drawing.
#include <benchmark/benchmark.h>

#include "bench/game_bench/BenchGame.h"
#include "engine/store/MemoryStore.h"
#include "framework/ObjectPool.h"
#include "market/BusControl.h"
#include "market/CustomerMgr.h"
#include "tests/support/BusyMarketSave.h"
#include "tests/support/MarketKeeper.h"

namespace {

constexpr int Crowd = 40;

/// The grown market with its crowd, twenty game seconds in (the bus has dropped its load).
class BusyMarket {
public:
    BusyMarket() : game_((SeedBusyMarket(store_, 0), store_)) {
        game_.Scene().CreateNode("MarketKeeper")->AddComponent<MarketKeeper>();
        auto& customers = CustomerMgr::Instance();
        for (int i = 0; i < customers.CustomerNumMax; ++i) customers.AddCustomer();
        if (engine::Node* bus = ObjectPool::Instance().GetGO("AD", "Bus", nullptr, false))
            bus->GetComponent<BusControl>()->OnStart();
        for (int i = 0; i < 20 * 60; ++i) game_.Frame();
    }
    void Frame() { game_.Frame(); }
    int Live() { return CustomerMgr::Instance().LiveCount(); }
    /// Tops the crowd up to `Crowd` with bus customers (they ignore the cap).
    void TopUp() {
        for (int n = Live(); n < Crowd; ++n)
            CustomerMgr::Instance().AddCustomer(1 + n % 5, {2.0f, 0.0f, 4.5f});
    }

private:
    engine::MemoryStore store_;
    BenchGame game_;
};

void BM_MarketFrame(benchmark::State& state) {
    BusyMarket market;
    market.TopUp();
    int frames = 0;
    int64_t live = 0;
    for (auto _ : state) {
        market.Frame();
        if (++frames % 300 == 0) {
            state.PauseTiming();
            live += market.Live();
            market.TopUp();
            state.ResumeTiming();
        }
    }
    // Customers alive on average: the crowd stayed at its size throughout.
    state.counters["customers"] = frames >= 300 ? static_cast<double>(live) / (frames / 300) : market.Live();
}
BENCHMARK(BM_MarketFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
