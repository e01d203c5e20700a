// The whole game booted headless on a finished factory: all five lines open, every machine at
// its top staff level, the grinder's store kept full, at least 150 chocolate items riding and
// the player carrying chocolate at line 1's table. One iteration is one frame of game logic,
// physics and navigation, without drawing.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchGame.h"
#include "engine/core/Random.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/store/MemoryStore.h"
#include "factory/ChocolateControl.h"
#include "factory/ConveyorMgr.h"
#include "factory/Factory0Control.h"
#include "factory/FactoryControl.h"
#include "factory/FactoryMgr.h"
#include "player/PlayerControl.h"
#include "player/PlayerMgr.h"

namespace {

/// Items kept riding at least.
constexpr int MinRiding = 150;
/// Frames between top-ups of the store and the belts (outside the timing).
constexpr int FramesPerTopUp = 10;

class FullFactory {
public:
    FullFactory() : game_(Store()) {
        Fill();
        for (int i = 0; i < 600; ++i) game_.Frame();  // every belt and machine under way
        const FactoryControl* line1 = FactoryMgr::Instance().FactoryControls.at(0).Get();
        engine::Node* sign = line1 ? line1->DisplaySign.Get() : nullptr;
        // Out of the garden, then along the walkable way to the table's pick-up mat (the mat
        // lies on the camera side of the table: the sign's x, in front of it).
        const glm::vec3 mat = sign ? glm::vec3(sign->Position().x, 0.0f, -16.75f) : glm::vec3(0.0f);
        ok_ = sign && game_.WalkTo({-8.0f, 0.0f, -19.0f}) && game_.WalkAlongPath(mat);
        for (int i = 0; i < 120; ++i) game_.Frame();
        Fill();
    }

    bool Ready() const { return ok_; }
    void Frame() { game_.Frame(); }
    /// Keeps the grinder's store full and the belts loaded.
    void Fill() {
        auto& factory = FactoryMgr::Instance();
        if (Factory0Control* hall = factory.factory0Control.Get()) hall->cocoaNum(hall->cocoaNumMax);
        const auto& splines = ConveyorMgr::Instance().SplineSum;
        while (Riding() < MinRiding + 30 && !splines.empty()) {
            engine::Spline* s =
                splines[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(splines.size())))]
                    .Get();
            if (!s) break;
            const float at = engine::Random::Range(0.0f, s->Length());
            ChocolateControl* item = ChocolateControl::Spawn(s, 4.2f, s->Evaluate(at), s->Evaluate(at));
            if (!item) break;
            item->ShuntNum = engine::Random::Range(1, FactoryMgr::LineCount + 1);
            if (auto* f = item->splineFollower.Get()) f->SetDistance(at);
        }
    }
    size_t Behaviours() { return game_.Scene().BehaviourCount(); }
    static int Riding() { return static_cast<int>(FactoryMgr::Instance().ChocolateControls.size()); }
    static bool Carrying() {
        const PlayerControl* pc = PlayerMgr::Instance().playerControl.Get();
        return pc && pc->nowChocolateNum() > 0;
    }

private:
    engine::MemoryStore& Store() {
        store_.SetInt("GARDENLV0", 1);
        store_.SetInt("FACTORYLV0", 5);
        store_.SetInt("ROASTERMPLOYLV0", 4);
        store_.SetInt("DISERMPLOYLV0", 4);
        for (int line = 1; line <= FactoryMgr::LineCount; ++line) {
            const std::string n = std::to_string(line);
            store_.SetInt("ISLOCK" + n + "0", 0);
            store_.SetInt("MOLDERMPLOYLV" + n + "0", 4);
            store_.SetInt("PROCSEEERMPLOYLV" + n + "0", 4);
        }
        return store_;
    }

    engine::MemoryStore store_;
    BenchGame game_;
    bool ok_ = false;
};

void BM_FactoryFrame(benchmark::State& state) {
    FullFactory game;
    if (!game.Ready()) {
        state.SkipWithError("the player did not reach line 1's table");
        return;
    }
    int frames = 0;
    int64_t riding = 0;
    int minRiding = FullFactory::Riding();
    for (auto _ : state) {
        game.Frame();
        riding += FullFactory::Riding();
        minRiding = std::min(minRiding, FullFactory::Riding());
        if (++frames % FramesPerTopUp == 0) {
            state.PauseTiming();
            game.Fill();
            state.ResumeTiming();
        }
    }
    state.counters["items_riding"] = frames > 0 ? static_cast<double>(riding) / frames : 0.0;
    state.counters["items_riding_min"] = minRiding;
    state.counters["player_carrying"] = FullFactory::Carrying() ? 1 : 0;
    state.counters["behaviours"] = static_cast<double>(game.Behaviours());
}
BENCHMARK(BM_FactoryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
