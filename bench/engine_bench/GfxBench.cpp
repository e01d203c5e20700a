/*
 * Times turning a scene and an interface list into the draw lists of one frame. GfxScene fills
 * both once by index arithmetic, so every run sees the same content. The builder then fills the
 * same frame object on each iteration, and the batch and instance counts are read from it after
 * the last one.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/DrawListBuilder.h"
#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/WorldText.h"

namespace {

using namespace engine;

// A world-sized scene: trees, stacks of items, shelves and people built from about twenty
// distinct meshes, some of them fading, with labels and a busy interface.
struct GfxScene {
    Scene scene;
    UiDrawList ui;
    std::unique_ptr<FontAtlas> font = FontAtlas::Load();

    explicit GfxScene(int meshNodes) {
        Node* cam = scene.CreateNode("Camera");
        cam->SetPosition({0, 11, -30});
        cam->LookAt({0, 0, -21});
        cam->AddComponent<Camera>();
        MeshKey kinds[20];
        for (int i = 0; i < 20; ++i) {
            // Shape repeats every 8 and size every 5, so a shape and size pair returns only after
            // 40 steps and all 20 keys differ.
            MeshKey& k = kinds[i];
            k.shape = static_cast<MeshShape>(i % 8);
            k.size = glm::vec3(0.4f + 0.1f * static_cast<float>(i % 5));
            k.radius = 0.3f + 0.05f * static_cast<float>(i % 4);
            k.height = 1.0f + 0.2f * static_cast<float>(i % 3);
            k.cornerRadius = 0.08f;
            k.innerRadius = 0.2f;
        }
        const glm::vec4 colors[] = {{0.91f, 0.33f, 0.25f, 1},
                                    {0.30f, 0.65f, 0.30f, 1},
                                    {0.55f, 0.36f, 0.22f, 1},
                                    {0.95f, 0.75f, 0.25f, 1},
                                    {0.35f, 0.55f, 0.95f, 1}};
        for (int i = 0; i < meshNodes; ++i) {
            Node* n = scene.CreateNode("m" + std::to_string(i));
            // Rows of 50 along x from -25 to 24, one row per unit of z. With 2000 nodes that is 40
            // rows, z from -40 to -1.
            n->SetPosition({static_cast<float>(i % 50) - 25.0f, 0.5f, static_cast<float>(i / 50) - 40.0f});
            auto* r = n->AddComponent<MeshRenderer>();
            r->SetMesh(kinds[i % 20]);
            // 20 is a multiple of 5, so nodes of one mesh kind share one colour: kind 7 always
            // gets colour 2.
            r->color = colors[i % 5];
            // A multiple of 40 is also one of 20 and of 5, so every fading node has kind 0 and the
            // first colour.
            if (i % 40 == 0) r->color.w = 0.5f;  // a few fading
            r->castShadow = i % 3 == 0;
            if (i % 100 == 0) {
                auto* t = n->AddComponent<WorldText>();
                t->text = "$" + std::to_string(i);
            }
        }
        for (int i = 0; i < 300; ++i) {
            UiDrawItem item;
            // Two quads, then a text, over and over: 200 quads and 100 texts that alternate in
            // list order.
            if (i % 3 == 2) {
                item.kind = UiDrawItem::Kind::Text;
                item.text.text = "Gold " + std::to_string(i * 17);
                item.text.fontSize = 24;
            } else {
                item.quad.cornerRadius = 8;
                item.quad.fill = i % 7 == 0 ? FillMethod::Radial : FillMethod::None;
                item.quad.fillAmount = 0.5f;
            }
            // Ten columns of 50 by 30 cells. The 300 items end at x 498 and y 898, inside the 540
            // by 960 viewport, with gaps of 2 between them.
            item.quad.position =
                item.text.position = {static_cast<float>(i % 10) * 50, static_cast<float>(i / 10) * 30};
            item.quad.size = item.text.size = {48, 28};
            ui.push_back(item);
        }
    }
};

void BM_BuildDrawLists(benchmark::State& state) {
    GfxScene s(static_cast<int>(state.range(0)));
    // The builder is given a raw pointer to the font, so `s` is declared first and outlives it.
    DrawListBuilder builder(s.font.get());
    FrameDrawList frame;
    for (auto _ : state) {
        builder.Build(s.scene, {540, 960}, s.ui, frame);
        benchmark::DoNotOptimize(frame.opaque.data());
    }
    // The scene does not change between iterations, so the counts of the last build stand for all
    // of them.
    state.counters["batches"] = static_cast<double>(frame.DrawCallCount());
    state.counters["instances"] = static_cast<double>(frame.MeshInstanceCount());
}
// Target: at most 40 draw calls for this scene.
BENCHMARK(BM_BuildDrawLists)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
