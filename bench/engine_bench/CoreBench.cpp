#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace {

// A three-level path under a node whose children are many, as UI rows and pooled pieces are.
void BM_FindChildPath(benchmark::State& state) {
    engine::Scene scene;
    engine::Node* root = scene.CreateNode("BattleWindow");
    for (int i = 0; i < 200; ++i) {
        engine::Node* panel = root->CreateChild("Panel" + std::to_string(i));
        for (int j = 0; j < 10; ++j) panel->CreateChild("Row" + std::to_string(j))->CreateChild("Text");
    }
    for (auto _ : state) benchmark::DoNotOptimize(root->Find("Panel150/Row9/Text"));
}
BENCHMARK(BM_FindChildPath);

/// The tiny per-frame work both loops below do: a few arithmetic steps on member state.
struct Work {
    float value = 0.0f;
    void Tick() { value = value * 0.5f + 1.0f; }
};

struct TickBehaviour : engine::Behaviour {
    Work work;
    void Update() override { work.Tick(); }
};

void BM_SceneFrame(benchmark::State& state) {
    engine::Scene scene;
    for (int64_t i = 0; i < state.range(0); ++i) scene.CreateNode("n")->AddComponent<TickBehaviour>();
    scene.Step(1.0f / 60.0f);  // Start runs once, outside the measurement
    for (auto _ : state) scene.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneFrame)->Arg(1000);

struct Ticker {
    virtual ~Ticker() = default;
    virtual void Update() = 0;
};
struct PlainTicker : Ticker {
    Work work;
    void Update() override { work.Tick(); }
};

// The same virtual calls on plain heap objects, no engine: BM_SceneFrame / BM_BareLoop is the
// frame loop's overhead.
void BM_BareLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Ticker>> objects;
    for (int64_t i = 0; i < state.range(0); ++i) objects.push_back(std::make_unique<PlainTicker>());
    for (auto _ : state) {
        for (auto& o : objects) o->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareLoop)->Arg(1000);

}  // namespace
