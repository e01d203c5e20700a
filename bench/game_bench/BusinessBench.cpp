// The whole business at its peak running by itself (GrownBusiness), booted headless. Workers
// that fall asleep are woken between measured frames. BM_BusinessFrame: one iteration is one
// frame of game logic, physics and navigation, without drawing. BM_BusinessDrawnFrame: one
// iteration is a whole drawn frame at the phone's 540x960 offscreen (logic, interface and draw
// lists, GL submit and the driver's drawing, waited for), drawn whole (argument 0: no culling,
// no ordering, full detail, as frames were drawn before those savings) or lean (1: the game's
// own options); 2 is the lean frame with its text left out (world labels and interface glyphs),
// so that 1 less 2 is what the text costs. BM_BusinessView: the same drawn frames, lean, from where a player
// looks at each part of the business (view 0 where the player starts, as BM_BusinessDrawnFrame looks; 1 the
// factory's first hall at the grinder, 2 the garden, 3 the market) at the phone's two sizes
// (height 960: 540x960, 1920: 1080x1920), over the same 90 game frames of each view; its
// counters give what the GPU was handed (mean and peak) and each frame's wall time (median and
// 95th percentile), the figures compared from one build to the next.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "GrownBusiness.h"
#include "OffscreenDrawer.h"

namespace {

void BM_BusinessFrame(benchmark::State& state) {
    GrownBusiness game;
    int frames = 0;
    for (auto _ : state) {
        game.Frame();
        if (++frames % GrownBusiness::FramesPerTopUp == 0) {
            state.PauseTiming();
            game.Fill();
            state.ResumeTiming();
        }
    }
    state.counters["farmers"] = GrownBusiness::Working(StaffKind::Farmer);
    state.counters["porters"] = GrownBusiness::Working(StaffKind::Porter);
    state.counters["sellers"] = GrownBusiness::Working(StaffKind::Seller);
    state.counters["customers"] = GrownBusiness::Customers();
    state.counters["behaviours"] = static_cast<double>(game.Behaviours());
}
BENCHMARK(BM_BusinessFrame)->Unit(benchmark::kMicrosecond);

/// Takes the world labels and the interface's glyphs out of a built frame; the interface's
/// panels stay, drawn in one call as before.
void LeaveOutText(engine::FrameDrawList& frame) {
    frame.worldGlyphs.clear();
    std::erase_if(frame.ui, [](const engine::UiInstance& u) {
        return static_cast<int>(u.params.x + 0.5f) != static_cast<int>(engine::UiInstanceKind::RoundedRect);
    });
    frame.uiBatches.clear();
    if (!frame.ui.empty()) frame.uiBatches.push_back({0, frame.ui.size()});
}

void BM_BusinessDrawnFrame(benchmark::State& state) {
    OffscreenDrawer drawer({540, 960});
    if (!drawer.Ready()) {
        state.SkipWithError(("no GL context: " + drawer.Error()).c_str());
        return;
    }
    GrownBusiness game;
    if (state.range(0) == 0) drawer.SetOptions({.cull = false, .frontToBack = false, .levelOfDetail = false});
    double drawCalls = 0, triangles = 0;
    int frames = 0;
    for (auto _ : state) {
        game.Frame();
        const OffscreenDrawer::Drawn drawn =
            drawer.Draw(game.Scene(), state.range(0) == 2 ? LeaveOutText : nullptr);
        drawCalls += static_cast<double>(drawn.drawCalls);
        triangles += static_cast<double>(drawn.triangles);
        if (++frames % GrownBusiness::FramesPerTopUp == 0) {
            state.PauseTiming();
            game.Fill();
            state.ResumeTiming();
        }
    }
    state.counters["draw_calls"] = drawCalls / std::max(frames, 1);
    state.counters["triangles"] = triangles / std::max(frames, 1);
    state.counters["customers"] = GrownBusiness::Customers();
}
BENCHMARK(BM_BusinessDrawnFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

/// Where the player stands for each view: the paths the look-book's scenes walk.
const std::vector<std::vector<glm::vec3>> ViewWalks = {
    {},                                                // where the player starts
    {{2.0f, 0.0f, -14.0f}, {4.7f, 0.0f, -15.5f}},      // the factory's first hall, at the grinder
    {{-19.0f, 0.0f, -22.5f}, {-19.0f, 0.0f, -26.0f}},  // through the gate into the garden
    {{2.0f, 0.0f, -14.0f}, {2.0f, 0.0f, -5.5f}},       // the market, before the counters
};
constexpr int ViewFrames = 90;

/// The share `q` (0 to 1) of the sorted `values` lies at or below the result.
double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

void BM_BusinessView(benchmark::State& state) {
    const int height = static_cast<int>(state.range(1));
    OffscreenDrawer drawer({height * 9 / 16, height});
    if (!drawer.Ready()) {
        state.SkipWithError(("no GL context: " + drawer.Error()).c_str());
        return;
    }
    GrownBusiness game;
    for (const glm::vec3& point : ViewWalks.at(static_cast<size_t>(state.range(0))))
        if (!game.WalkTo(point)) {
            state.SkipWithError("the player did not reach the view");
            return;
        }
    // A second for the camera to settle behind the player.
    for (int i = 0; i < 60; ++i) game.Frame();
    using Clock = std::chrono::steady_clock;
    std::vector<double> milliseconds;
    double drawCalls = 0, triangles = 0, peakDrawCalls = 0, peakTriangles = 0;
    int frames = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        game.Frame();
        const OffscreenDrawer::Drawn drawn = drawer.Draw(game.Scene());
        milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        drawCalls += static_cast<double>(drawn.drawCalls);
        triangles += static_cast<double>(drawn.triangles);
        peakDrawCalls = std::max(peakDrawCalls, static_cast<double>(drawn.drawCalls));
        peakTriangles = std::max(peakTriangles, static_cast<double>(drawn.triangles));
        if (++frames % GrownBusiness::FramesPerTopUp == 0) {
            state.PauseTiming();
            game.Fill();
            state.ResumeTiming();
        }
    }
    const double n = std::max(frames, 1);
    state.counters["draw_calls"] = drawCalls / n;
    state.counters["draw_calls_peak"] = peakDrawCalls;
    state.counters["triangles"] = triangles / n;
    state.counters["triangles_peak"] = peakTriangles;
    state.counters["frame_ms_median"] = Quantile(milliseconds, 0.5);
    state.counters["frame_ms_p95"] = Quantile(milliseconds, 0.95);
    state.counters["customers"] = GrownBusiness::Customers();
}
BENCHMARK(BM_BusinessView)
    ->ArgNames({"view", "height"})
    ->ArgsProduct({{0, 1, 2, 3}, {960, 1920}})
    ->Iterations(ViewFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace
