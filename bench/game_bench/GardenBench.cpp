// The whole game booted headless on a full garden: six unlocked trees growing and the player
// standing at the first one, chopping. One iteration is one frame of game logic, physics and
// navigation, without drawing.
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
#include "framework/SingletonRegistry.h"
#include "garden/GardenMgr.h"
#include "garden/cocoaControl.h"
#include "hud/KeyboardJoystick.h"
#include "player/PlayerMgr.h"

namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;
/// A full box stops the axe; emptying the boxes this often keeps the player chopping.
constexpr int FramesPerHarvest = 600;

/// A booted game whose garden is complete, with the player walked to the first tree.
class FullGarden {
public:
    FullGarden() {
        engine::Log::SetLevel("warn");
        SingletonRegistry::ResetAllForTests();
        store_.SetInt("GARDENLV0", 6);
        engine::Random::Seed(1);
        scene_ = std::make_unique<engine::Scene>();
        scene_->GetOrAddSystem<engine::InputState>();
        scene_->GetOrAddSystem<engine::UiSystem>();
        GameBoot::Install(*scene_, store_);
        scene_->Step(FrameSeconds);  // start-up
        // The fences leave the garden open only through its gate.
        ok_ = WalkTo({-19.0f, 0.0f, -22.5f}) && WalkTo({-19.0f, 0.0f, -26.0f}) &&
              GardenMgr::Instance().cocoaControls.size() == 6 &&
              WalkTo(GardenMgr::Instance().cocoaControls[0]->GetNode()->Position() +
                     glm::vec3(0.0f, 0.0f, 1.2f));
    }
    ~FullGarden() {
        scene_.reset();
        SingletonRegistry::ResetAllForTests();
        LocalSave::SetStore(nullptr);
    }
    FullGarden(const FullGarden&) = delete;
    FullGarden& operator=(const FullGarden&) = delete;

    /// Whether the player reached the tree.
    bool Ready() const { return ok_; }
    void Frame() { scene_->Step(FrameSeconds); }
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
    bool WalkTo(glm::vec3 target) {
        auto& input = scene_->GetOrAddSystem<engine::InputState>();
        const glm::vec2 anchor = KeyboardJoystick::Anchor(input.screenSize);
        input.PushPointer({engine::PointerPhase::Down, anchor});
        bool arrived = false;
        for (int frame = 0; frame < 30 * 60 && !arrived; ++frame) {
            engine::Node* player = PlayerMgr::Instance().Player.Get();
            if (!player) break;
            const glm::vec3 p = player->Position();
            const glm::vec2 d(target.x - p.x, target.z - p.z);
            if (glm::length(d) <= 0.4f) {
                arrived = true;
                break;
            }
            const glm::vec2 unit = d / glm::length(d);
            input.PushPointer({engine::PointerPhase::Move, anchor + glm::vec2(unit.x, -unit.y) * 40.0f});
            Frame();
        }
        input.PushPointer({engine::PointerPhase::Up, anchor});
        Frame();
        if (!arrived && PlayerMgr::Instance().Player.Get()) {
            const glm::vec3 p = PlayerMgr::Instance().Player.Get()->Position();
            engine::Log::Errorf("walk to ({}, {}) stopped at ({}, {})", target.x, target.z, p.x, p.z);
        }
        return arrived;
    }

    engine::MemoryStore store_;
    std::unique_ptr<engine::Scene> scene_;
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
