// The real map drawn the lean way (culled, nearest first) and the whole way gives the same
// picture, in both worlds; level of detail changes no more than a few edge pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameBoot.h"
#include "engine/gfx/DrawListBuilder.h"
#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Screenshot.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Window.h"
#include "engine/ui/UiSystem.h"
#include "player/CameraMgr.h"
#include "support/FreshGame.h"

namespace {

class MapDrawingTest : public FreshGame, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        FreshGame::SetUp();
        engine::WindowOptions options;
        options.hidden = true;
        std::string why;
        window_ = engine::Window::Create(options, &why);
        if (!window_) GTEST_SKIP() << "no GL context can be created on this machine: " << why;
        font_ = engine::FontAtlas::Load();
        ASSERT_NE(font_, nullptr);
        renderer_ = engine::Renderer::Create(window_->Gl(), window_->ShaderHeader(), font_.get(), &why);
        ASSERT_NE(renderer_, nullptr) << why;
        store.SetInt("LEVEL", GetParam());
        scene->GetOrAddSystem<engine::UiSystem>();
        GameBoot::Install(*scene, store);
        StepFrames(60);  // set up, and the opening tweens played
        // The view of play: the camera back on the player from the opening glance at the first goal.
        CameraMgr::Instance().MoveToPlayer();
        StepFrames(1, 0.5f);
    }
    void TearDown() override {
        renderer_.reset();
        window_.reset();
        FreshGame::TearDown();
    }

    engine::Picture Draw(const engine::DrawOptions& options) {
        const glm::ivec2 drawable = window_->DrawableSize();
        const engine::Viewport viewport = engine::Letterbox::Fit(drawable);
        engine::UiDrawList ui;
        scene->GetOrAddSystem<engine::UiSystem>().BuildDrawList(ui, glm::vec2(viewport.size));
        engine::DrawListBuilder builder(font_.get());
        builder.SetOptions(options);
        builder.Build(*scene, glm::vec2(viewport.size), ui, frame_);
        renderer_->Draw(frame_, viewport, drawable);
        return engine::Screenshot::Capture(window_->Gl(), viewport, drawable.y);
    }

    static size_t DifferingPixels(const engine::Picture& a, const engine::Picture& b) {
        size_t n = 0;
        for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
            n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
        return n;
    }

    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::FontAtlas> font_;
    std::unique_ptr<engine::Renderer> renderer_;
    engine::FrameDrawList frame_;
};

TEST_P(MapDrawingTest, CulledAndNearestFirstTheMapLooksExactlyAsDrawnWhole) {
    const engine::Picture whole = Draw({.cull = false, .frontToBack = false, .levelOfDetail = false});
    const size_t allInstances = frame_.MeshInstanceCount();
    const engine::Picture lean = Draw({.levelOfDetail = false});
    ASSERT_EQ(whole.rgba.size(), lean.rgba.size());
    EXPECT_EQ(DifferingPixels(whole, lean), 0u);
    EXPECT_LT(frame_.MeshInstanceCount() * 4, allInstances);  // most of the map is out of view
}

// World 0 only: drawing the second world twice more in one process made LeakSanitizer's own
// tracer crash at exit inside the software GL driver (after the test had passed).
using MapDetailTest = MapDrawingTest;

TEST_P(MapDetailTest, LevelOfDetailMovesOnlyAFewEdgePixels) {
    const engine::Picture full = Draw({.levelOfDetail = false});
    const size_t fullTriangles = frame_.TriangleCount();
    const engine::Picture lean = Draw({});
    EXPECT_LT(frame_.TriangleCount(), fullTriangles);
    EXPECT_LT(DifferingPixels(full, lean), full.rgba.size() / 4 / 200);  // under half a percent
}

INSTANTIATE_TEST_SUITE_P(Worlds, MapDrawingTest, ::testing::Values(0, 1));
INSTANTIATE_TEST_SUITE_P(FirstWorld, MapDetailTest, ::testing::Values(0));

}  // namespace
