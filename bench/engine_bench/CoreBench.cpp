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
// Laid out as the engine's behaviour above: a header the size of engine::Behaviour, then the
// per-frame state, so each call touches the same cache lines as the engine's does.
struct PlainTicker : Ticker {
    char header[sizeof(engine::Behaviour) - sizeof(Ticker)] = {};
    Work work;
    void Update() override { work.Tick(); }
};
static_assert(sizeof(PlainTicker) == sizeof(TickBehaviour));
// A second class the loop must reckon with, as the engine's loop must with every behaviour
// class of a game: without one the compiler sees the only target and inlines the calls away.
struct OtherTicker : PlainTicker {
    void Update() override { work.value = work.value * 0.25f + 2.0f; }
};

// The baseline of BM_SceneFrame: the same virtual Update calls on plain objects, spread over
// the heap as the engine's are (each allocated between a node-sized and a small block, as a
// node, its behaviour and their life tokens are), with no engine at all. The calls stay
// virtual: the loop cannot see which class each object is.
// BM_SceneFrame / BM_BareLoop is the frame loop's own overhead.
void BM_BareLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Ticker>> objects;
    std::vector<std::unique_ptr<char[]>> between;
    for (int64_t i = 0; i < state.range(0); ++i) {
        between.push_back(std::make_unique<char[]>(sizeof(engine::Node)));
        // Never an OtherTicker in fact (the count is not negative), which the compiler cannot know.
        if (state.range(0) >= 0)
            objects.push_back(std::make_unique<PlainTicker>());
        else
            objects.push_back(std::make_unique<OtherTicker>());
        between.push_back(std::make_unique<char[]>(32));
    }
    std::vector<Ticker*> list;
    for (auto& o : objects) list.push_back(o.get());
    for (auto _ : state) {
        for (Ticker* o : list) o->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareLoop)->Arg(1000);

}  // namespace
