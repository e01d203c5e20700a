// One world switch as the cover hides it: the world being played, with all six trees of its
// garden, is torn down and the other world is built, navmesh bake included.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/GameBoot.h"
#include "engine/core/InputState.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiSystem.h"
#include "framework/LevelMgr.h"
#include "framework/LocalSave.h"
#include "garden/GardenMgr.h"

namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;

void BM_WorldSwitch(benchmark::State& state) {
    engine::Log::SetLevel("warn");
    engine::MemoryStore store;
    store.SetInt("GARDENLV0", 6);
    store.SetInt("GARDENLV1", 6);
    store.SetInt("ISNEXTWORLD", 1);
    engine::Random::Seed(1);
    auto scene = std::make_unique<engine::Scene>();
    scene->GetOrAddSystem<engine::InputState>();
    scene->GetOrAddSystem<engine::UiSystem>();
    GameBoot::Install(*scene, store);
    scene->Step(FrameSeconds);                               // start-up
    for (int i = 0; i < 30; ++i) scene->Step(FrameSeconds);  // trees start growing
    if (GardenMgr::Instance().cocoaControls.size() != 6) {
        state.SkipWithError("the garden does not hold six trees");
        return;
    }
    auto& levels = LevelMgr::Instance();
    for (auto _ : state) {
        levels.RecycleWorld();
        levels.level(1 - levels.level());
        levels.SetWorld();
        state.PauseTiming();
        scene->Step(FrameSeconds);  // the new world's first frame is play, not the switch
        state.ResumeTiming();
    }
    state.counters["trees"] = static_cast<double>(GardenMgr::Instance().cocoaControls.size());
    scene.reset();  // with the game object it owns
    LocalSave::SetStore(nullptr);
}
BENCHMARK(BM_WorldSwitch)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
