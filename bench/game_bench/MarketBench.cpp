// The whole game booted headless on a grown market: all five kinds on the shelves, both counters
// open and staffed, 30 walking customers and a bus load of 10 shopping and queueing. One
// iteration is one frame of game logic, physics and navigation, without drawing.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/GameBoot.h"
#include "engine/core/InputState.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiSystem.h"
#include "framework/LocalSave.h"
#include "framework/ObjectPool.h"
#include "framework/SingletonRegistry.h"
#include "market/BusControl.h"
#include "market/CustomerMgr.h"
#include "tests/support/BusyMarketSave.h"
#include "tests/support/MarketKeeper.h"

namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr int Crowd = 40;

class BusyMarket {
public:
    BusyMarket() {
        engine::Log::SetLevel("warn");
        SingletonRegistry::ResetAllForTests();
        SeedBusyMarket(store_, 0);
        engine::Random::Seed(1);
        scene_ = std::make_unique<engine::Scene>();
        scene_->GetOrAddSystem<engine::InputState>();
        scene_->GetOrAddSystem<engine::UiSystem>();
        GameBoot::Install(*scene_, store_);
        scene_->CreateNode("MarketKeeper")->AddComponent<MarketKeeper>();
        scene_->Step(FrameSeconds);  // start-up
        auto& customers = CustomerMgr::Instance();
        for (int i = 0; i < customers.CustomerNumMax; ++i) customers.AddCustomer();
        if (engine::Node* bus = ObjectPool::Instance().GetGO("AD", "Bus", nullptr, false))
            bus->GetComponent<BusControl>()->OnStart();
        for (int i = 0; i < 20 * 60; ++i) Frame();  // the bus arrives, everyone is shopping
    }
    ~BusyMarket() {
        scene_.reset();
        SingletonRegistry::ResetAllForTests();
        LocalSave::SetStore(nullptr);
    }
    BusyMarket(const BusyMarket&) = delete;
    BusyMarket& operator=(const BusyMarket&) = delete;

    void Frame() { scene_->Step(FrameSeconds); }
    int Live() { return CustomerMgr::Instance().LiveCount(); }
    /// Tops the crowd up to `Crowd` with bus customers (they ignore the cap).
    void TopUp() {
        for (int n = Live(); n < Crowd; ++n)
            CustomerMgr::Instance().AddCustomer(1 + n % 5, {2.0f, 0.0f, 4.5f});
    }

private:
    engine::MemoryStore store_;
    std::unique_ptr<engine::Scene> scene_;
};

void BM_MarketFrame(benchmark::State& state) {
    BusyMarket game;
    game.TopUp();
    int frames = 0;
    int64_t live = 0;
    for (auto _ : state) {
        game.Frame();
        if (++frames % 300 == 0) {
            state.PauseTiming();
            live += game.Live();
            game.TopUp();
            state.ResumeTiming();
        }
    }
    state.counters["customers"] = frames >= 300 ? static_cast<double>(live) / (frames / 300) : game.Live();
}
BENCHMARK(BM_MarketFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
