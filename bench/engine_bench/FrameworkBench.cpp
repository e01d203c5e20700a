// Costs of the framework's hot paths: one bus message and one pooled get + recycle.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Scene.h"
#include "framework/GameContext.h"
#include "framework/ObjectPool.h"
#include "framework/Send.h"

namespace {

struct GoldLabel {
    int shown = 0;
    engine::Connection listener;
};

void BM_BusSend(benchmark::State& state) {
    static constexpr ManagerEntry kBus[] = {{.name = "Send", .type = Send::Type}};
    GameContext game(kBus);
    std::vector<GoldLabel> labels(static_cast<size_t>(state.range(0)));
    // Each handler holds a reference into `labels`, so the vector must keep its size from here on:
    // growing it could move the elements.
    for (auto& l : labels)
        l.listener = Send::Listen<SendType::GoldChange>([&l](const auto& p) { l.shown = p.balance; });
    int gold = 0;
    for (auto _ : state) {
        ++gold;
        Send::SendMsg<SendType::GoldChange>({.change = 1, .balance = gold});
    }
    // Using a value the handlers wrote keeps the compiler from dropping their work.
    benchmark::DoNotOptimize(labels.front().shown);
}
BENCHMARK(BM_BusSend)->Arg(5);

void BM_PoolGetRecycle(benchmark::State& state) {
    static constexpr ManagerEntry kPool[] = {{.name = "ObjectPool", .type = ObjectPool::Type}};
    GameContext game(kPool);
    engine::Scene scene;
    auto& pool = ObjectPool::Instance();
    pool.Init();
    engine::Node* hand = scene.CreateNode("hand");
    // Puts one node in the pool before timing; each pass gives back the node it took, so the loop
    // measures reuse rather than creating nodes.
    pool.Recycle(scene.CreateNode("money(Clone)"), true);
    for (auto _ : state) {
        engine::Node* coin = pool.Get("money", hand, false);
        pool.Recycle(coin, true);
    }
}
BENCHMARK(BM_PoolGetRecycle);

}  // namespace
