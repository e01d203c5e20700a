// The whole game booted headless on a full garden: six unlocked trees growing and the player
// standing at the first one, chopping. One iteration is one frame of game logic, physics and
// navigation, without drawing.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchGame.h"
#include "engine/store/MemoryStore.h"
#include "garden/GardenMgr.h"
#include "garden/cocoaControl.h"

namespace {

/// A full box stops the axe; emptying the boxes this often keeps the player chopping.
constexpr int FramesPerHarvest = 600;

/// A booted game whose garden is complete, with the player walked to the first tree.
class FullGarden {
public:
    FullGarden() : game_(Store()) {
        // The fences leave the garden open only through its gate.
        ok_ = game_.WalkTo({-19.0f, 0.0f, -22.5f}) && game_.WalkTo({-19.0f, 0.0f, -26.0f}) &&
              GardenMgr::Instance().cocoaControls.size() == 6 &&
              game_.WalkTo(GardenMgr::Instance().cocoaControls[0]->GetNode()->Position() +
                           glm::vec3(0.0f, 0.0f, 1.2f));
    }

    /// Whether the player reached the tree.
    bool Ready() const { return ok_; }
    void Frame() { game_.Frame(); }
    /// Empties every tree's box (pods in flight land first).
    void Harvest() {
        for (const auto& tree : GardenMgr::Instance().cocoaControls)
            if (tree) tree->BoxClear();
    }
    /// Cocoa now counted into all boxes.
    int InBoxes() const {
        int n = 0;
        for (const auto& tree : GardenMgr::Instance().cocoaControls)
            if (tree) n += tree->nowBoxNumTrue;
        return n;
    }

private:
    engine::MemoryStore& Store() {
        store_.SetInt("GARDENLV0", 6);
        return store_;
    }

    engine::MemoryStore store_;
    BenchGame game_;
    bool ok_ = false;
};

void BM_GardenFrame(benchmark::State& state) {
    FullGarden game;
    if (!game.Ready()) {
        state.SkipWithError("the player did not reach the first tree");
        return;
    }
    int frames = 0;
    int64_t cocoa = 0;
    for (auto _ : state) {
        game.Frame();
        if (++frames % FramesPerHarvest == 0) {
            state.PauseTiming();
            cocoa += game.InBoxes();
            game.Harvest();
            state.ResumeTiming();
        }
    }
    cocoa += game.InBoxes();
    // Chopped cocoa per game minute shows that the axe kept working throughout.
    state.counters["cocoa_per_minute"] = frames > 0 ? static_cast<double>(cocoa) * 3600.0 / frames : 0.0;
}
BENCHMARK(BM_GardenFrame)->Unit(benchmark::kMicrosecond);

/// Ten game minutes of the same world in one go, as `--headless --seconds 600` runs it.
void BM_GardenTenMinutes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<FullGarden>();
        if (!game->Ready()) {
            state.SkipWithError("the player did not reach the first tree");
            return;
        }
        state.ResumeTiming();
        for (int frame = 1; frame <= 600 * 60; ++frame) {
            game->Frame();
            if (frame % FramesPerHarvest == 0) game->Harvest();
        }
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GardenTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
