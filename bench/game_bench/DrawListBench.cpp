// Draw lists of the real map: world 0 as a new game starts it, seen from the game's camera at
// the phone's 540x960, with its interface. One iteration is one DrawListBuilder::Build (pure
// CPU); the counters say what the GPU is then given each frame.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "engine/gfx/DrawListBuilder.h"
#include "engine/gfx/FontAtlas.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiSystem.h"

namespace {

void BM_BuildDrawLists(benchmark::State& state) {
    engine::MemoryStore store;
    BenchGame game(store);
    for (int i = 0; i < 60; ++i) game.Frame();  // the start-up tweens settle
    const glm::vec2 viewport(540, 960);
    engine::UiDrawList ui;
    game.Scene().GetOrAddSystem<engine::UiSystem>().BuildDrawList(ui, viewport);
    auto font = engine::FontAtlas::Load();
    engine::DrawListBuilder builder(font.get());
    engine::FrameDrawList frame;
    for (auto _ : state) {
        builder.Build(game.Scene(), viewport, ui, frame);
        benchmark::DoNotOptimize(frame.opaque.data());
    }
    state.counters["draw_calls"] = static_cast<double>(frame.DrawCallCount());
    state.counters["instances"] = static_cast<double>(frame.MeshInstanceCount());
    // The frame's own count: primitives at their level of detail and model meshes alike.
    state.counters["triangles"] = static_cast<double>(frame.TriangleCount());
}
// Target: at most 60 draw calls and 60,000 triangles a frame.
BENCHMARK(BM_BuildDrawLists)->Unit(benchmark::kMicrosecond);

}  // namespace
