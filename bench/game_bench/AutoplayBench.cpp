// The autoplay bot playing a fresh save headless: one iteration is one game minute of play
// (the bot's looks and decisions, game logic, physics and navigation, without drawing). The
// journey needs at least 100 game seconds a wall second: "realtime_factor" says how many.
#include <benchmark/benchmark.h>

#include <sstream>

#include "BenchGame.h"
#include "devtools/bot/AutoPlayer.h"
#include "engine/store/MemoryStore.h"

namespace {

constexpr int FramesPerMinute = 3600;

void BM_AutoplayGameMinute(benchmark::State& state) {
    engine::MemoryStore store;
    BenchGame game(store);
    std::ostringstream progress;
    devtools::AutoPlayer bot(progress);
    game.Frame();  // the game sets itself up on its first frame
    int64_t frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < FramesPerMinute; ++i) {
            bot.BeforeFrame(game.Scene(), BenchGame::FrameSeconds);
            game.Frame();
        }
        frames += FramesPerMinute;
    }
    state.counters["realtime_factor"] = benchmark::Counter(
        static_cast<double>(frames) * BenchGame::FrameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayGameMinute)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

}  // namespace
