/*
 * Draws a small fixed scene into a hidden window's GL context and checks the pixels and counts
 * that come back, with each test run once per context choice. SetUp fills the scene and the
 * interface list; RenderFrame turns both into a draw list in frame_, has the renderer draw it and
 * captures the picture. Tests then project world points through the same camera to find the pixel
 * to sample. frame_ keeps the latest list, so counts read from it belong to the last frame drawn.
 * A second fixture adds a loaded model on top of this scene.
 */
#include "engine/gfx/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>

#include "engine/assets/ModelAsset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/DrawListBuilder.h"
#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ModelRenderer.h"
#include "engine/gfx/Screenshot.h"
#include "engine/gfx/WorldText.h"
#include "engine/platform/Window.h"

namespace engine {
namespace {

constexpr glm::vec4 kGrass{0.55f, 0.80f, 0.42f, 1.0f};
constexpr glm::vec4 kBoxRed{0.91f, 0.33f, 0.25f, 1.0f};
constexpr glm::vec4 kPanelBlue{0.20f, 0.45f, 0.90f, 1.0f};

// Byte 0 gives exactly 0 and byte 255 exactly 1, which lets the letterbox test compare black with
// plain equality.
glm::vec4 ToColor(const std::array<uint8_t, 4>& p) {
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// Alpha is left out. Colours run from 0 to 1, so a limit of 0.02 is about five byte steps in one
// channel.
float ColorDistance(glm::vec4 a, glm::vec4 b) {
    return glm::length(glm::vec3(a) - glm::vec3(b));
}

// Flat things lying on the ground pass false for the shadow. The returned pointer lets a test
// alter the mesh between two frames, as the fading test does with box_.
MeshRenderer* AddMesh(Scene& scene, const char* name, glm::vec3 position, MeshKey key, glm::vec4 color,
                      bool shadow = true) {
    Node* n = scene.CreateNode(name);
    n->SetLocalPosition(position);
    auto* r = n->AddComponent<MeshRenderer>();
    r->SetMesh(key);
    r->color = color;
    r->castShadow = shadow;
    return r;
}

MeshKey Box(glm::vec3 size) {
    MeshKey k;
    k.shape = MeshShape::Box;
    k.size = size;
    return k;
}

// A sphere needs only the radius, so its height stays 0. Fields not set here keep the defaults of
// MeshKey.
MeshKey Round(MeshShape shape, float radius, float height = 0.0f) {
    MeshKey k;
    k.shape = shape;
    k.radius = radius;
    k.height = height;
    return k;
}

// The game's camera over a small grass patch, a red box at the player's spot, a few props,
// a world label, and an interface panel with text.
class RendererTest : public ::testing::TestWithParam<bool> {
protected:
    // A skip or a failed ASSERT returns from this function early and the test body does not run,
    // but TearDown still does. Members not reached by then stay null.
    void SetUp() override {
        WindowOptions options;
        options.hidden = true;
        // The test parameter picks the kind of context: true insists on desktop GL.
        options.desktopGlOnly = GetParam();
        std::string why;
        window_ = Window::Create(options, &why);
        if (!window_) GTEST_SKIP() << "no GL context can be created on this machine: " << why;
        font_ = FontAtlas::Load();
        ASSERT_NE(font_, nullptr);
        // The renderer gets the font as a plain pointer, so font_ has to stay alive as long as
        // renderer_ does.
        renderer_ = Renderer::Create(window_->Gl(), window_->ShaderHeader(), font_.get(), &why);
        ASSERT_NE(renderer_, nullptr) << why;

        Node* cam = scene_.CreateNode("Main Camera");
        // The camera stands 11 up and 9 back from its target, so it looks down at about 51 degrees
        // towards +z. Points with a larger z therefore appear higher in the picture.
        cam->SetPosition({0, 11, -30});
        cam->LookAt({0, 0, -21});
        camera_ = cam->AddComponent<Camera>();

        MeshKey ground;
        ground.shape = MeshShape::Quad;
        ground.size = {16, 0, 16};
        AddMesh(scene_, "Ground", {0, 0, -21}, ground, kGrass, false);
        // A centre at y 1 and a height of 2 put the base on the grass and the top face at y 2, the
        // height the tests project.
        box_ = AddMesh(scene_, "Box", {0, 1, -21}, Box({2, 2, 2}), kBoxRed);
        AddMesh(scene_, "Tree", {-3.2f, 1.4f, -17}, Round(MeshShape::Sphere, 1.1f), {0.30f, 0.65f, 0.30f, 1});
        // The standing props are placed at half their own height so that they rest on the ground:
        // 0.5 here for a height of 1, 0.7 for the barrel's 1.4.
        AddMesh(scene_, "Trunk", {-3.2f, 0.5f, -17}, Round(MeshShape::Cylinder, 0.3f, 1.0f),
                {0.55f, 0.36f, 0.22f, 1});
        AddMesh(scene_, "Barrel", {3.0f, 0.7f, -19}, Round(MeshShape::Cylinder, 0.6f, 1.4f),
                {0.95f, 0.75f, 0.25f, 1});
        AddMesh(scene_, "Cone", {2.4f, 0.6f, -24.5f}, Round(MeshShape::Cone, 0.5f, 1.2f),
                {0.95f, 0.55f, 0.75f, 1});
        AddMesh(scene_, "Worker", {-2.2f, 0.8f, -24.5f}, Round(MeshShape::Capsule, 0.4f, 1.6f),
                {0.35f, 0.55f, 0.95f, 1});
        // The ring lies 0.02 above the grass so that the two do not share one depth. Its alpha of
        // 0.9 makes it see-through even when no test fades anything.
        MeshKey pad;
        pad.shape = MeshShape::Ring;
        pad.radius = 1.3f;
        pad.innerRadius = 1.0f;
        AddMesh(scene_, "Pad", {0, 0.02f, -16}, pad, {1, 1, 1, 0.9f}, false);
        MeshKey crate;
        crate.shape = MeshShape::RoundedBox;
        crate.size = {1.4f, 0.8f, 1.0f};
        crate.cornerRadius = 0.2f;
        AddMesh(scene_, "Crate", {1.8f, 0.4f, -14.5f}, crate, {0.50f, 0.32f, 0.20f, 1});

        Node* label = scene_.CreateNode("Label");
        label->SetPosition({0, 3.2f, -21});
        auto* text = label->AddComponent<WorldText>();
        text->text = "$25";
        text->size = 1.2f;
        text->color = {1.0f, 0.86f, 0.25f, 1.0f};

        // Interface positions are picture pixels counted from the top left, so the panel covers x
        // 20 to 220 and y 20 to 100. The tests sample by these numbers; moving an item means
        // changing them too.
        UiDrawItem panel;
        panel.kind = UiDrawItem::Kind::Quad;
        panel.quad.position = {20, 20};
        panel.quad.size = {200, 80};
        panel.quad.color = kPanelBlue;
        panel.quad.cornerRadius = 18;
        ui_.push_back(panel);
        // The text has the same rectangle as the panel and is added after it, so it lands on top
        // of the blue.
        UiDrawItem gold;
        gold.kind = UiDrawItem::Kind::Text;
        gold.text.position = {20, 20};
        gold.text.size = {200, 80};
        gold.text.text = "Gold 1,250";
        gold.text.fontSize = 34;
        ui_.push_back(gold);
        UiDrawItem bar;
        bar.kind = UiDrawItem::Kind::Quad;
        bar.quad.position = {300, 40};
        bar.quad.size = {200, 28};
        bar.quad.color = {0.15f, 0.15f, 0.2f, 0.6f};
        bar.quad.cornerRadius = 14;
        ui_.push_back(bar);
        // The first push stored a copy, so the same item can be recoloured and pushed again as the
        // filled part over the dark track. An amount of 0.6 of 200 pixels fills x 300 to 420.
        bar.quad.color = {0.35f, 0.85f, 0.35f, 1.0f};
        bar.quad.fill = FillMethod::Horizontal;
        bar.quad.fillAmount = 0.6f;
        ui_.push_back(bar);
        // No test samples this text by its place; it takes wrapping and accented letters through
        // the whole drawing path.
        UiDrawItem hint;
        hint.kind = UiDrawItem::Kind::Text;
        hint.text.position = {20, 840};
        hint.text.size = {500, 90};
        hint.text.text = "Chop cocoa, feed the factory, stock the market. Café crème!";
        hint.text.fontSize = 26;
        hint.text.wrap = true;
        ui_.push_back(hint);
    }

    // The renderer works on the window's GL context, so it has to go while that context still
    // exists. Resetting an empty pointer does nothing, which makes this fine after a skipped SetUp
    // as well.
    void TearDown() override {
        renderer_.reset();
        window_.reset();
    }

    // The draw list is built anew from the scene each time, so a change to a component shows in
    // the next call. The returned picture covers only the viewport, and pixel positions in the
    // tests are relative to it.
    Picture RenderFrame(const DrawOptions& options = {}) {
        const glm::ivec2 drawable = window_->DrawableSize();
        const Viewport viewport = Letterbox::Fit(drawable);
        DrawListBuilder builder(font_.get());
        builder.SetOptions(options);
        builder.Build(scene_, glm::vec2(viewport.size), ui_, frame_);
        renderer_->Draw(frame_, viewport, drawable);
        // GL counts rows from the bottom and the tests count them from the top, so the capture is
        // given the drawable's height too.
        Picture img = Screenshot::Capture(window_->Gl(), viewport, drawable.y);
        // With this variable set, frames are written to one and the same path, so the file left
        // behind shows the last one.
        if (const char* path = std::getenv("COCOA_GFX_PREVIEW")) Screenshot::WritePng(img, path);
        return img;
    }

    Scene scene_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<FontAtlas> font_;
    std::unique_ptr<Renderer> renderer_;
    Camera* camera_ = nullptr;
    MeshRenderer* box_ = nullptr;
    UiDrawList ui_;
    FrameDrawList frame_;
};

TEST_P(RendererTest, BoxLitFromAboveShowsNearItsOwnColourOnTop) {
    const Picture img = RenderFrame();
    // Fixed pixel positions in these tests, such as the interface samples, rely on this picture
    // size.
    ASSERT_EQ(img.width, 540);
    const glm::vec3 top = camera_->WorldToScreen({0, 2, -21}, {img.width, img.height});
    // Six rows below the middle of the top face is a point nearer the camera and still on that
    // face. The limit of 0.12 leaves room for what the light does to the colour.
    const glm::vec4 seen = ToColor(img.At(static_cast<int>(top.x), static_cast<int>(top.y) + 6));
    EXPECT_LT(ColorDistance(seen, kBoxRed), 0.12f) << seen.x << " " << seen.y << " " << seen.z;
}

TEST_P(RendererTest, SkyShowsWhereNothingIsDrawn) {
    const Picture img = RenderFrame();
    const glm::vec4 sky = frame_.lighting.clearColor;
    // Beyond the far edge of the grass, between the panel and the bar.
    const glm::vec3 farEdge = camera_->WorldToScreen({0, 0, -13}, {img.width, img.height});
    // The sample below is taken ten rows above this edge, so the edge must be more than 12 rows
    // down to keep that row inside the picture.
    ASSERT_GT(farEdge.y, 12.0f);
    EXPECT_LT(ColorDistance(ToColor(img.At(260, static_cast<int>(farEdge.y) - 10)), sky), 0.02f);
    EXPECT_LT(ColorDistance(ToColor(img.At(260, 2)), sky), 0.02f);
}

TEST_P(RendererTest, BlobShadowDarkensTheGroundBesideTheBox) {
    const Picture img = RenderFrame();
    // The ground just beside the box's base on the camera side lies in its blob shadow.
    const glm::vec3 shaded = camera_->WorldToScreen({0, 0, -22.1f}, {img.width, img.height});
    // The box's near side is at z -22, so the shaded point is 0.1 in front of it, while this one
    // is well away from the props and their blobs.
    const glm::vec3 open = camera_->WorldToScreen({2.0f, 0, -26.5f}, {img.width, img.height});
    const glm::vec4 dark = ToColor(img.At(static_cast<int>(shaded.x), static_cast<int>(shaded.y)));
    const glm::vec4 lit = ToColor(img.At(static_cast<int>(open.x), static_cast<int>(open.y)));
    // Green is the grass's strongest channel and shows the darkening best; 0.05 is about 13 byte
    // steps.
    EXPECT_LT(dark.y, lit.y - 0.05f);
    // The lit point must be bright in itself, otherwise two dark samples could pass for a shadow.
    EXPECT_GT(lit.y, 0.6f);
}

TEST_P(RendererTest, UiQuadHasItsColourAndRoundedCorners) {
    const Picture img = RenderFrame();
    // Row 95 is five rows above the panel's lower edge, below the vertically larger part of the
    // text box, so plain panel colour is expected. Interface colours are not lit, hence the tight
    // limit.
    EXPECT_LT(ColorDistance(ToColor(img.At(120, 95)), kPanelBlue), 0.02f);
    // The very corner lies outside the 18 px radius.
    EXPECT_GT(ColorDistance(ToColor(img.At(21, 21)), kPanelBlue), 0.2f);
}

TEST_P(RendererTest, HorizontalFillStopsAtItsAmount) {
    const Picture img = RenderFrame();
    const glm::vec4 green{0.35f, 0.85f, 0.35f, 1.0f};
    // Row 54 is the middle of the bar. Column 400 is before the fill's end at 420, and column 450
    // is past it, where the dark track shows.
    EXPECT_LT(ColorDistance(ToColor(img.At(300 + 100, 54)), green), 0.03f);
    EXPECT_GT(ColorDistance(ToColor(img.At(300 + 150, 54)), green), 0.2f);
}

// Counts pixels in a rectangle whose `to` edges are excluded. Light means that even the weakest
// channel is above 215, dark that even the strongest is below 70, so saturated colours fall in
// neither group. The rectangle is not clipped to the picture; callers must keep it inside.
int CountPixels(const Picture& img, glm::ivec2 from, glm::ivec2 to, bool light) {
    int n = 0;
    for (int y = from.y; y < to.y; ++y)
        for (int x = from.x; x < to.x; ++x) {
            const auto p = img.At(x, y);
            const int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
            if (light ? lo > 215 : hi < 70) ++n;
        }
    return n;
}

TEST_P(RendererTest, InterfaceTextHasLightInkAndDarkOutline) {
    const Picture img = RenderFrame();
    // The panel's blue is about (51, 115, 230), too strong in one channel to be dark and too weak
    // in another to be light, so it adds to neither count.
    EXPECT_GT(CountPixels(img, {20, 20}, {220, 100}, true), 150);
    EXPECT_GT(CountPixels(img, {20, 20}, {220, 100}, false), 150);
}

TEST_P(RendererTest, WorldLabelHasInkAndOutlineAroundItsAnchor) {
    const Picture img = RenderFrame();
    const glm::vec3 anchor = camera_->WorldToScreen({0, 3.2f, -21}, {img.width, img.height});
    // The conversion drops the depth and cuts the fractions off, leaving the pixel at the label's
    // anchor.
    const glm::ivec2 c(anchor);
    int yellow = 0;
    for (int y = c.y - 30; y < c.y + 30; ++y)
        for (int x = c.x - 60; x < c.x + 60; ++x) {
            const auto p = img.At(x, y);
            // The label's colour is about (255, 219, 64). The limits leave room for softened
            // edges, while the red box fails on green and the grass on red.
            if (p[0] > 220 && p[1] > 180 && p[2] < 120) ++yellow;
        }
    EXPECT_GT(yellow, 100);
    EXPECT_GT(CountPixels(img, c - glm::ivec2(60, 30), c + glm::ivec2(60, 30), false), 100);
}

TEST_P(RendererTest, FadedMeshBlendsWithWhatIsBehindIt) {
    Picture img = RenderFrame();
    const glm::vec3 top = camera_->WorldToScreen({0, 2, -21}, {img.width, img.height});
    const glm::ivec2 p(static_cast<int>(top.x), static_cast<int>(top.y) + 6);
    // The colour has to be read before the second frame replaces img. Both samples use the same
    // pixel, so the alpha is all that differs.
    const glm::vec4 solid = ToColor(img.At(p.x, p.y));
    box_->SetAlpha(0.3f);
    img = RenderFrame();
    const glm::vec4 faded = ToColor(img.At(p.x, p.y));
    EXPECT_GT(ColorDistance(solid, faded), 0.15f);
    EXPECT_GT(faded.y, solid.y);  // the green ground shows through
}

TEST_P(RendererTest, BatchesOneDrawCallPerMeshPlusShadowsTextAndInterface) {
    RenderFrame();
    EXPECT_EQ(renderer_->LastDrawCalls(), frame_.DrawCallCount());
    // One upload per shared mesh: shapes that differ only in size share one.
    std::unordered_set<MeshKey, MeshKeyHash> shared;
    // Batches are reduced to the key of the mesh they share, and the set drops repeats. This
    // renderer has drawn a single frame, so what it uploaded must be what these two lists name.
    for (const auto* list : {&frame_.opaque, &frame_.transparent})
        for (const MeshBatch& b : *list) shared.insert(PrimitiveMesh::SharedOf(b.mesh).key);
    EXPECT_EQ(renderer_->MeshCount(), shared.size());
}

TEST_P(RendererTest, LetterboxLeavesBlackBarsBesideThePicture) {
    const glm::ivec2 drawable = window_->DrawableSize();
    // Pretend the drawable is wider than the picture: the picture sits in the middle.
    const Viewport viewport{{100, 0}, {340, drawable.y}};
    DrawListBuilder builder(font_.get());
    builder.Build(scene_, glm::vec2(viewport.size), ui_, frame_);
    renderer_->Draw(frame_, viewport, drawable);
    // The whole drawable is captured here instead of the viewport, since the bars lie outside the
    // picture.
    const Picture all = Screenshot::Capture(window_->Gl(), Viewport{{0, 0}, drawable}, drawable.y);
    EXPECT_EQ(ToColor(all.At(50, 300)), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(ToColor(all.At(500, 300)), glm::vec4(0, 0, 0, 1));
    EXPECT_NE(ToColor(all.At(270, 300)), glm::vec4(0, 0, 0, 1));
}

TEST_P(RendererTest, CullingAndNearestFirstOrderLeaveThePictureExactlyAsItWas) {
    // Off-screen props on every side, casters whose blobs reach in from outside, and a line
    // lying on a slab at one depth (where the drawing order decides ties).
    for (int i = 0; i < 40; ++i) {
        // A step of 0.157 is about a fortieth of a full turn, so the 40 spheres form a closed ring
        // of radius 40 around the scene's middle.
        const float a = static_cast<float>(i) * 0.157f;
        AddMesh(scene_, "around", {std::cos(a) * 40.0f, 0.5f, -21 + std::sin(a) * 40.0f},
                Round(MeshShape::Sphere, 0.8f), {0.4f, 0.3f, 0.8f, 1});
    }
    AddMesh(scene_, "edge caster", {5.6f, 0.1f, -21}, Box({2.0f, 0.2f, 2.0f}), kBoxRed);
    AddMesh(scene_, "slab", {0, 0.02f, -26}, Box({6, 0.04f, 2}), {0.9f, 0.9f, 0.9f, 1}, false);
    // The slab's top is at 0.04 and the line's at 0.045, a gap small enough for their depths to
    // meet. Here a changed drawing order could change the picture.
    AddMesh(scene_, "line", {0, 0.042f, -26}, Box({6, 0.006f, 0.04f}), {0.8f, 0.8f, 0.8f, 1}, false);
    // Coarser meshes would alter pixels by themselves, so levels of detail are off in both frames.
    // The second frame leaves culling and ordering at their defaults.
    const Picture whole = RenderFrame({.cull = false, .frontToBack = false, .levelOfDetail = false});
    const Picture lean = RenderFrame({.levelOfDetail = false});
    // frame_ now holds the second list. The scene has 52 meshes, 12 of them outside the ring, so
    // fewer than 20 cannot include the whole ring.
    EXPECT_LT(frame_.MeshInstanceCount(), 20u);  // the ring of props is gone
    // The loop reads both pictures with one index, so unequal sizes must stop the test here.
    ASSERT_EQ(whole.rgba.size(), lean.rgba.size());
    size_t differing = 0;
    // A pixel is four bytes, of which the first three are compared; alpha is ignored. Each unequal
    // pixel adds one.
    for (size_t i = 0; i < whole.rgba.size(); i += 4)
        differing += !std::equal(whole.rgba.begin() + static_cast<long>(i),
                                 whole.rgba.begin() + static_cast<long>(i) + 3,
                                 lean.rgba.begin() + static_cast<long>(i));
    EXPECT_EQ(differing, 0u);
}

// The test models (tests/data/models) as resources, for one test.
class TestModels {
public:
    // The resource root is shared by the whole program, so the old one is kept and put back at the
    // end. Copying is forbidden because each copy would restore the root once more, at a time of
    // its own.
    TestModels() : previous_(Resources::Root()) { Resources::SetRoot(COCOA_TEST_DATA); }
    ~TestModels() { Resources::SetRoot(previous_); }
    TestModels(const TestModels&) = delete;
    TestModels& operator=(const TestModels&) = delete;

private:
    std::string previous_;
};

// The demo block (wood, a red nose at +z, a blue marker at +x, a green cone on top) at twice
// its size beside a primitive box painted the palette's wood "#b07a4a".
class ModelDrawingTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        // A skip in the base SetUp returns only from that function and control comes back here, so
        // a null renderer is the sign to stop.
        if (!renderer_) return;
        Node* n = scene_.CreateNode("Demo");
        n->SetLocalPosition(kAt);
        model_ = n->AddComponent<ModelRenderer>();
        model_->SetModel("models/Demo.glb");
        model_->scale = glm::vec3(2.0f);
        AddMesh(scene_, "Wood", {-2.5f, 0.5f, -19.5f}, Box({1, 1, 1}), kWood);
    }
    /// The picture's colour at a point of the demo block given in its own units.
    glm::vec4 ModelColourAt(const Picture& img, glm::vec3 local) const {
        // The factor must match the scale given to the model in SetUp. The cone's point {0, 1, 0},
        // for example, becomes (0.2, 2, -24.9) in the world.
        const glm::vec3 s = camera_->WorldToScreen(kAt + local * 2.0f, {img.width, img.height});
        return ToColor(img.At(static_cast<int>(s.x), static_cast<int>(s.y)));
    }
    static constexpr glm::vec3 kAt{0.2f, 0.0f, -24.9f};
    static constexpr glm::vec4 kWood{0xb0 / 255.0f, 0x7a / 255.0f, 0x4a / 255.0f, 1.0f};
    // Members are built before SetUp runs, so the test root is already in place when SetModel is
    // called, and it lasts until after TearDown.
    TestModels models_;
    ModelRenderer* model_ = nullptr;
};

TEST_P(ModelDrawingTest, APaletteColourLooksAsTheSameHexOnAPrimitive) {
    const Picture img = RenderFrame();
    // Both tops face the sky: the same light falls on them.
    const glm::vec3 boxTop = camera_->WorldToScreen({-2.5f, 1.0f, -19.5f}, {img.width, img.height});
    const glm::vec4 primitive = ToColor(img.At(static_cast<int>(boxTop.x), static_cast<int>(boxTop.y)));
    // This corner of the block's top keeps clear of the cone, nose and marker. Doubled, its height
    // of 0.5 is 1, the same as the wood box's top.
    const glm::vec4 model = ModelColourAt(img, {-0.42f, 0.5f, -0.42f});
    EXPECT_LT(ColorDistance(model, primitive), 0.02f)
        << model.x << " " << model.y << " " << model.z << " vs " << primitive.x << " " << primitive.y << " "
        << primitive.z;
}

TEST_P(ModelDrawingTest, TheModelStandsUpWithItsFrontTowardsPlusZAndItsSideTowardsPlusX) {
    const Picture img = RenderFrame();
    const glm::vec4 nose = ModelColourAt(img, {0.0f, 0.5f, 0.65f});
    const glm::vec4 side = ModelColourAt(img, {0.65f, 0.5f, 0.0f});
    const glm::vec4 top = ModelColourAt(img, {0.0f, 1.0f, 0.0f});
    // Channels of one pixel are compared with each other instead of with a fixed colour, because
    // the light changes how bright each side looks.
    EXPECT_GT(nose.x, nose.y + 0.3f) << "red nose at +z";
    EXPECT_GT(side.z, side.x + 0.3f) << "blue marker at +x";
    EXPECT_GT(top.y, top.x + 0.2f) << "green cone on top";
}

TEST_P(ModelDrawingTest, AModelIsOneDrawCallAndCountsItsTriangles) {
    const Picture img = RenderFrame();
    EXPECT_EQ(renderer_->LastDrawCalls(), frame_.DrawCallCount());
    size_t modelTriangles = 0, modelBatches = 0;
    // A primitive's batch has no model, so this picks out the block alone. Triangles count once
    // per instance, and there is one instance.
    for (const MeshBatch& b : frame_.opaque)
        if (b.model) {
            ++modelBatches;
            modelTriangles += b.trianglesPerInstance * b.instances.size();
        }
    EXPECT_EQ(modelBatches, 1u);
    EXPECT_EQ(modelTriangles, 50u);
}

TEST_P(ModelDrawingTest, AFadedModelBlendsWithWhatIsBehindIt) {
    Picture img = RenderFrame();
    const glm::vec4 solid = ModelColourAt(img, {-0.42f, 0.5f, -0.42f});
    model_->SetAlpha(0.3f);
    img = RenderFrame();
    const glm::vec4 faded = ModelColourAt(img, {-0.42f, 0.5f, -0.42f});
    // The ring at alpha 0.9 is see-through too, so this list may hold one batch besides the faded
    // model's.
    EXPECT_TRUE(frame_.transparent.size() == 2 || frame_.transparent.size() == 1);
    EXPECT_GT(faded.y, solid.y + 0.1f);  // the green ground shows through
}

// The vertex shader blends the joint matrices the frame carries: a bent joint bends the skin.
TEST_P(ModelDrawingTest, ASkinnedColumnBendsWithItsJointNode) {
    Node* n = scene_.CreateNode("Column");
    n->SetLocalPosition({1.8f, 0.0f, -17.0f});
    n->AddComponent<ModelRenderer>()->SetModel("models/Rig.glb");
    // The calls nest from the inside out: Armature under the column, Root under that, Tip under
    // Root. The skin follows scene nodes, so the test has to make the chain itself.
    Node* tip = scene_.CreateNode("Tip", scene_.CreateNode("Root", scene_.CreateNode("Armature", n)));
    tip->SetLocalPosition({0, 1, 0});
    const glm::vec4 teal{0x2b / 255.0f, 0xb3 / 255.0f, 0xa3 / 255.0f, 1.0f};
    auto seen = [&](const Picture& img, glm::vec3 world) {
        const glm::vec3 s = camera_->WorldToScreen(world, {img.width, img.height});
        return ToColor(img.At(static_cast<int>(s.x), static_cast<int>(s.y)));
    };
    const glm::vec3 straightTop{1.8f, 1.9f, -17.0f};
    // With the joint at height 1, the straight point is 0.9 above it. A quarter turn lays the
    // upper half along +x at height 1, where 2.6 is 0.8 out from the column.
    const glm::vec3 bentTop{2.6f, 1.0f, -17.0f};
    Picture img = RenderFrame();
    // One limit serves both ways: each point has to change sides when the joint turns, so a column
    // that never moved would fail.
    EXPECT_LT(ColorDistance(seen(img, straightTop), teal), 0.35f);
    EXPECT_GT(ColorDistance(seen(img, bentTop), teal), 0.35f);
    // A quarter turn towards +x.
    tip->SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1)));
    img = RenderFrame();
    EXPECT_GT(ColorDistance(seen(img, straightTop), teal), 0.35f);
    EXPECT_LT(ColorDistance(seen(img, bentTop), teal), 0.35f);
}

TEST_P(ModelDrawingTest, AFarModelIsDrawnFromItsCoarserLevel) {
    Node* n = scene_.CreateNode("Blob");
    n->SetLocalPosition({-1.6f, 0.0f, -15.0f});
    auto* blob = n->AddComponent<ModelRenderer>();
    blob->SetModel("models/Blob.glb");
    blob->detailTolerance = 16.0f;
    n->SetLocalScale(glm::vec3(0.8f));
    scene_.CreateNode("Root", scene_.CreateNode("Armature", n));  // its one joint
    const Picture img = RenderFrame();
    // The value stays -1 if no batch matches, so the check below fails both for a missing model
    // and for one drawn at level 0, the full detail.
    int level = -1;
    // The block is in this list as well; the blob is told apart by its model's triangle count.
    for (const MeshBatch& b : frame_.opaque)
        if (b.model && b.model->TriangleCount() == 348) level = b.level;
    EXPECT_GT(level, 0);
    const glm::vec3 ball = camera_->WorldToScreen({-1.6f, 0.72f, -15.0f}, {img.width, img.height});
    const glm::vec4 seen = ToColor(img.At(static_cast<int>(ball.x), static_cast<int>(ball.y)));
    EXPECT_GT(ColorDistance(seen, frame_.lighting.clearColor), 0.2f) << "the ball, not the sky";
    EXPECT_GT(seen.y, seen.x) << "leaf green";
}

// Bool() gives false and true, and the lambda names the runs, so a failure shows Gles or DesktopGl
// instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Contexts, ModelDrawingTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "DesktopGl" : "Gles";
                         });

// Phones and the offscreen driver give GLES 3.0; desktops may give GL 3.3 core instead.
INSTANTIATE_TEST_SUITE_P(Contexts, RendererTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "DesktopGl" : "Gles";
                         });

}  // namespace
}  // namespace engine
