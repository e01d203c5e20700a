// The game's start without the process around it: world 0 built from its assets on a fresh
// save (every JSON asset read and parsed again, as a new process does), its first frame, and
// its teardown. The navmesh is read back from a cache folder of the benchmark's own, as the
// program reads it from the user's cache.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "engine/assets/Resources.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/store/MemoryStore.h"

namespace {

void BM_GameStart(benchmark::State& state) {
    std::string cache = (std::filesystem::temp_directory_path() / "cocoa-bench-XXXXXX").string();
    if (!mkdtemp(cache.data())) {
        state.SkipWithError("cannot make a cache folder");
        return;
    }
    engine::NavMeshWorld::SetDefaultCacheFolder(cache);
    for (auto _ : state) {
        // Forgetting the parsed assets frees them, which a new process has no need to do.
        state.PauseTiming();
        engine::Resources::ClearCache();
        state.ResumeTiming();
        engine::MemoryStore store;
        BenchGame game(store);
        benchmark::DoNotOptimize(game.Scene().Root().ChildCount());
    }
    engine::NavMeshWorld::SetDefaultCacheFolder("");
    std::error_code ignored;
    std::filesystem::remove_all(cache, ignored);
}
BENCHMARK(BM_GameStart)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
