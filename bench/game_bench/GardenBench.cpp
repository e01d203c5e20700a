// The whole game booted headless on a full garden: six unlocked trees, all of them growing
// and being chopped for the whole run (the player's axe at the first, and the same swings,
// from the bench, at the other five), their boxes emptied before they fill. One iteration is
// one frame of game logic, physics, navigation, tweens and the flying pods, without drawing.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchGame.h"
#include "engine/store/MemoryStore.h"
#include "garden/GardenMgr.h"
#include "garden/cocoaControl.h"

namespace {

/// A full box stops the axe; emptying the boxes this often keeps every tree chopped (a box
/// takes ten pods; a tree grows one every 1.5 s or so).
constexpr int FramesPerHarvest = 600;
/// The axe swings every quarter second (AttrackControl::SwingSeconds).
constexpr int FramesPerSwing = 15;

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
    void Frame() {
        if (++frame_ % FramesPerSwing == 0) SwingAtTheOtherTrees();
        game_.Frame();
    }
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

    engine::Scene& Scene() { return game_.Scene(); }
    /// Pods on all trees now (growing ones included).
    int OnTrees() const {
        int n = 0;
        for (const auto& tree : GardenMgr::Instance().cocoaControls)
            if (tree) n += tree->nowCocoaNum;
        return n;
    }

private:
    /// Two hits, the mean of the axe's one to three, on every tree but the player's, from a
    /// step in front of it: pods fly, trunks shake and the boxes fill as under the axe.
    void SwingAtTheOtherTrees() {
        if (!ok_) return;
        const auto& trees = GardenMgr::Instance().cocoaControls;
        for (size_t i = 1; i < trees.size(); ++i)
            if (cocoaControl* tree = trees[i].Get()) {
                const glm::vec3 from = tree->GetNode()->Position() + glm::vec3(0.0f, 0.0f, 1.2f);
                tree->DecreaseCocoa(from);
                tree->DecreaseCocoa(from);
            }
    }

    engine::MemoryStore& Store() {
        store_.SetInt("GARDENLV0", 6);
        return store_;
    }

    engine::MemoryStore store_;
    BenchGame game_;
    bool ok_ = false;
    int frame_ = 0;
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
    // Chopped cocoa per game minute shows that the six trees kept being chopped throughout
    // (about 40 a minute each, what they grow); pods left hanging that they did not sit full.
    state.counters["cocoa_per_minute"] = frames > 0 ? static_cast<double>(cocoa) * 3600.0 / frames : 0.0;
    state.counters["pods_on_trees"] = game.OnTrees();
    // What the frame loop walks: behaviours ever enabled, and the Update list's entries.
    state.counters["behaviours"] = static_cast<double>(game.Scene().BehaviourCount());
    state.counters["update_list"] = static_cast<double>(game.Scene().UpdateListSize());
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
