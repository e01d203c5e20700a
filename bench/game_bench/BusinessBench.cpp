// The whole business at its peak running by itself, booted headless: six trees with four
// top-level farmers, the finished factory (five lines, every machine staffed to the top) fed by
// them and kept full, five top-level porters carrying from the lines' tables to the shelves, the
// grown market with both counters staffed by top-level sellers and 40 customers. Workers that
// fall asleep are woken between measured frames. BM_BusinessFrame: one iteration is one frame of
// game logic, physics and navigation, without drawing. BM_BusinessDrawnFrame: one iteration is a
// whole drawn frame at the phone's 540x960 offscreen (logic, interface and draw lists, GL submit
// and the driver's drawing, waited for), drawn whole (argument 0: no culling, no ordering, full
// detail, as frames were drawn before those savings) or lean (1: the game's own options); 2 is the
// lean frame with its text left out (world labels and interface glyphs), so that 1 less 2 is
// what the text costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "engine/gfx/DrawListBuilder.h"
#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/Renderer.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Window.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiSystem.h"
#include "factory/Factory0Control.h"
#include "factory/FactoryMgr.h"
#include "factory/PorterControl.h"
#include "garden/FarmerControl.h"
#include "hud/BattleWindow.h"
#include "hud/StaffPanel.h"
#include "market/CustomerMgr.h"
#include "player/SleepyWorker.h"
#include "tests/support/BusyMarketSave.h"

namespace {

/// Frames between top-ups (outside the timing).
constexpr int FramesPerTopUp = 60;
constexpr int Crowd = 40;

class Business {
public:
    Business() : game_(Store()) {
        // A minute of work: farmers at their trees, porters loaded, belts full, shoppers in.
        for (int i = 0; i < 3600; ++i) {
            game_.Frame();
            if (i % FramesPerTopUp == 0) Fill();
        }
        Fill();
    }
    void Frame() { game_.Frame(); }
    /// Keeps the grinder's store full, the crowd at its size and every worker awake.
    void Fill() {
        if (Factory0Control* hall = FactoryMgr::Instance().factory0Control.Get())
            hall->cocoaNum(hall->cocoaNumMax);
        auto& customers = CustomerMgr::Instance();
        for (int n = customers.LiveCount(); n < Crowd; ++n)
            customers.AddCustomer(1 + n % 5, {2.0f, 0.0f, 4.5f});
        WakeAll(game_.Scene().Root());
    }
    static void WakeAll(engine::Node& n) {
        if (auto* worker = n.GetComponent<SleepyWorker>(); worker && worker->IsAsleep())
            worker->RemovedizzyFx();
        for (const auto& c : n.Children()) WakeAll(*c);
    }
    static int Customers() { return CustomerMgr::Instance().LiveCount(); }
    /// Hired workers of page `kind` whose character is in the world.
    static int Working(StaffKind kind) {
        const BattleWindow* hud = BattleWindow::Instance();
        const StaffPanel* staff = hud ? hud->staffPanel.Get() : nullptr;
        if (!staff) return 0;
        int n = 0;
        for (const auto& c : staff->Page(kind).controls) n += c && c->Lv() > 0 ? 1 : 0;
        return n;
    }
    size_t Behaviours() { return game_.Scene().BehaviourCount(); }
    engine::Scene& Scene() { return game_.Scene(); }

private:
    engine::MemoryStore& Store() {
        SeedGrownBusiness(store_, 1000000);
        return store_;
    }

    engine::MemoryStore store_;
    BenchGame game_;
};

void BM_BusinessFrame(benchmark::State& state) {
    Business game;
    int frames = 0;
    for (auto _ : state) {
        game.Frame();
        if (++frames % FramesPerTopUp == 0) {
            state.PauseTiming();
            game.Fill();
            state.ResumeTiming();
        }
    }
    state.counters["farmers"] = Business::Working(StaffKind::Farmer);
    state.counters["porters"] = Business::Working(StaffKind::Porter);
    state.counters["sellers"] = Business::Working(StaffKind::Seller);
    state.counters["customers"] = Business::Customers();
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
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) engine::Window::UseOffscreenDriver();
    engine::WindowOptions options;
    options.hidden = true;
    std::string why;
    auto window = engine::Window::Create(options, &why);
    auto font = engine::FontAtlas::Load();
    auto renderer = window && font
                        ? engine::Renderer::Create(window->Gl(), window->ShaderHeader(), font.get(), &why)
                        : nullptr;
    if (!renderer) {
        state.SkipWithError(("no GL context: " + why).c_str());
        return;
    }
    Business game;
    engine::DrawListBuilder builder(font.get());
    if (state.range(0) == 0)
        builder.SetOptions({.cull = false, .frontToBack = false, .levelOfDetail = false});
    const glm::ivec2 drawable = window->DrawableSize();
    const engine::Viewport viewport = engine::Letterbox::Fit(drawable);
    const glm::vec2 size(viewport.size);
    engine::UiDrawList ui;
    engine::FrameDrawList frame;
    double drawCalls = 0, triangles = 0;
    int frames = 0;
    for (auto _ : state) {
        game.Frame();
        ui.clear();
        game.Scene().GetOrAddSystem<engine::UiSystem>().BuildDrawList(ui, size);
        builder.Build(game.Scene(), size, ui, frame);
        if (state.range(0) == 2) LeaveOutText(frame);
        renderer->Draw(frame, viewport, drawable);
        window->Gl().Finish();
        drawCalls += static_cast<double>(renderer->LastDrawCalls());
        triangles += static_cast<double>(frame.TriangleCount());
        if (++frames % FramesPerTopUp == 0) {
            state.PauseTiming();
            game.Fill();
            state.ResumeTiming();
        }
    }
    state.counters["draw_calls"] = drawCalls / std::max(frames, 1);
    state.counters["triangles"] = triangles / std::max(frames, 1);
    state.counters["customers"] = Business::Customers();
}
BENCHMARK(BM_BusinessDrawnFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
