/*
 * Builds draw lists from small scenes and inspects the resulting frame without drawing anything.
 * The fixture supplies a scene with one camera, the builder and the frame; a test adds renderers,
 * calls Build, then reads the opaque and transparent batches, shadows, interface instances or
 * world glyphs. Build may run several times in one test and refills the same frame, so values
 * needed for a comparison are saved before the next call. The builder also writes back to the
 * scene: WorldText::screen and MeshRenderer::seeThrough hold results of the last Build.
 */
#include "engine/gfx/DrawListBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/WorldText.h"

namespace engine {
namespace {

MeshKey BoxKey(float size = 1.0f) {
    MeshKey k;
    k.shape = MeshShape::Box;
    k.size = glm::vec3(size);
    return k;
}

MeshKey SphereKey(float radius = 0.5f) {
    MeshKey k;
    k.shape = MeshShape::Sphere;
    k.radius = radius;
    return k;
}

// The constructor creates the camera before a test can add nodes, so it is the first child of the
// root; the camera tests rely on that order. The builder and the frame live as long as the test,
// so options, the font and cached placements carry over from one Build to the next.
class DrawListBuilderTest : public ::testing::Test {
protected:
    DrawListBuilderTest() {
        Node* cam = scene.CreateNode("Camera");
        // Far enough back to see everything the tests place, from z = -25 to z = 5.
        cam->SetPosition({0, 11, -45});
        cam->LookAt({0, 0, -8});
        cam->AddComponent<Camera>();
    }
    // The position is set after the node has its parent and is a world position, wherever the
    // parent stands. The default colour is opaque white, and an alpha below 1 sends the mesh to
    // the transparent list.
    MeshRenderer* Add(const char* name, glm::vec3 position, const MeshKey& key,
                      glm::vec4 color = glm::vec4(1), Node* parent = nullptr) {
        Node* n = scene.CreateNode(name, parent);
        n->SetPosition(position);
        auto* r = n->AddComponent<MeshRenderer>();
        r->SetMesh(key);
        r->color = color;
        return r;
    }
    void Build(const UiDrawList& ui = {}) { builder.Build(scene, {540, 960}, ui, frame); }
    // Batches hold normalized keys, so the key asked for is normalized before comparing. Only
    // opaque batches are searched, so nullptr can also mean that the mesh is drawn transparent.
    // The pointer is good until the next Build.
    const MeshBatch* BatchOf(const MeshKey& key) const {
        for (const MeshBatch& b : frame.opaque)
            if (b.mesh == key.Normalized()) return &b;
        return nullptr;
    }

    Scene scene;
    DrawListBuilder builder;
    FrameDrawList frame;
};

TEST_F(DrawListBuilderTest, InstancesOfOneMeshShareOneBatchWhateverTheirColour) {
    Add("a", {0, 0, 0}, BoxKey(), {1, 0, 0, 1});
    Add("b", {1, 0, 0}, BoxKey(), {0, 1, 0, 1});
    Add("c", {2, 0, 0}, SphereKey());
    Add("d", {3, 0, 0}, BoxKey());
    Add("e", {4, 0, 0}, BoxKey(2.0f));  // other parameters: another mesh
    Build();
    // Boxes a, b and d share a batch, while the sphere and the larger box have one each. Colour
    // travels with the instance and so does not split a batch.
    ASSERT_EQ(frame.opaque.size(), 3u);
    const MeshBatch* unitBoxes = BatchOf(BoxKey());
    ASSERT_NE(unitBoxes, nullptr);
    ASSERT_EQ(unitBoxes->instances.size(), 3u);
    bool green = false;
    for (const MeshInstance& i : unitBoxes->instances) green = green || i.color == glm::vec4(0, 1, 0, 1);
    EXPECT_TRUE(green);
    ASSERT_NE(BatchOf(BoxKey(2.0f)), nullptr);
    EXPECT_EQ(BatchOf(BoxKey(2.0f))->instances.size(), 1u);
    EXPECT_TRUE(frame.transparent.empty());
}

TEST_F(DrawListBuilderTest, UnsetParametersOfAShapeDoNotSplitItsBatch) {
    MeshKey a = SphereKey();
    MeshKey b = SphereKey();
    // Normalizing drops what a shape does not use, which makes the two keys equal. Without it
    // these fields would split one sphere mesh into two batches.
    b.size = {7, 8, 9};  // spheres ignore size
    b.cornerRadius = 3;
    Add("a", {0, 0, 0}, a);
    Add("b", {1, 0, 0}, b);
    Build();
    EXPECT_EQ(frame.opaque.size(), 1u);
}

// Blending needs the farther surface drawn first. Seen from z = -45 the order is -10, -18, -25,
// and the sphere between the boxes keeps them apart: one batch for both boxes would draw one of
// them out of turn. The solid box has the same mesh but goes to the opaque list.
TEST_F(DrawListBuilderTest, TransparentMeshesComeAfterOpaqueFarthestFirst) {
    Add("near", {0, 0, -25}, BoxKey(), {1, 1, 1, 0.5f});
    Add("solid", {0, 0, -20}, BoxKey());
    Add("far", {0, 0, -10}, BoxKey(), {1, 1, 1, 0.5f});
    Add("middle", {0, 0, -18}, SphereKey(), {1, 1, 1, 0.5f});
    Build();
    ASSERT_EQ(frame.opaque.size(), 1u);
    // far (box), middle (sphere), near (box): three runs, depth order kept across meshes.
    ASSERT_EQ(frame.transparent.size(), 3u);
    EXPECT_EQ(frame.transparent[0].mesh, BoxKey().Normalized());
    // The fourth column of the matrix, model[3], is the translation.
    EXPECT_FLOAT_EQ(frame.transparent[0].instances[0].model[3].z, -10.0f);
    EXPECT_EQ(frame.transparent[1].mesh.shape, MeshShape::Sphere);
    EXPECT_FLOAT_EQ(frame.transparent[2].instances[0].model[3].z, -25.0f);
    for (const auto& b : frame.transparent) EXPECT_TRUE(b.transparent);
}

// With nothing between them in depth, two instances of one mesh can share a batch without changing
// the order.
TEST_F(DrawListBuilderTest, NeighbouringTransparentInstancesOfOneMeshMerge) {
    Add("a", {0, 0, -10}, BoxKey(), {1, 1, 1, 0.5f});
    Add("b", {0, 0, -11}, BoxKey(), {1, 1, 1, 0.5f});
    Build();
    ASSERT_EQ(frame.transparent.size(), 1u);
    EXPECT_EQ(frame.transparent[0].instances.size(), 2u);
}

TEST_F(DrawListBuilderTest, InactiveDisabledInvisibleAndDestroyedAreNotDrawn) {
    Node* parent = scene.CreateNode("parent");
    Add("under inactive parent", {0, 0, 0}, BoxKey(), glm::vec4(1), parent);
    parent->SetActive(false);
    Add("inactive", {0, 0, 0}, BoxKey())->GetNode()->SetActive(false);
    Add("disabled", {0, 0, 0}, BoxKey())->SetEnabled(false);
    Add("invisible", {0, 0, 0}, BoxKey(), {1, 1, 1, 0});
    Add("destroyed", {0, 0, 0}, BoxKey())->GetNode()->Destroy();
    Add("shown", {0, 0, 0}, SphereKey());
    // Destroy only marks the node; it leaves the scene when the destroyed nodes are flushed.
    // Scene::Step is not called here, so the test flushes by hand.
    scene.FlushDestroyed();  // as at the end of every frame, before drawing
    Build();
    ASSERT_EQ(frame.opaque.size(), 1u);
    // Counts over the whole frame, so a mesh of alpha 0 must not turn up among the transparent
    // ones either.
    EXPECT_EQ(frame.MeshInstanceCount(), 1u);
}

TEST_F(DrawListBuilderTest, InstanceMatrixCombinesNodeAndMeshOffsets) {
    MeshRenderer* r = Add("a", {1, 2, 3}, BoxKey());
    r->offset = {0, 0.5f, 0};
    r->scale = glm::vec3(2.0f);
    Build();
    const glm::mat4& m = frame.opaque.at(0).instances.at(0).model;
    // The node's 2 plus the offset's 0.5. The mesh scale does not apply to the offset, or this
    // would be 3.
    EXPECT_FLOAT_EQ(m[3].y, 2.5f);
    EXPECT_FLOAT_EQ(m[0].x, 2.0f);
}

TEST_F(DrawListBuilderTest, ShadowsLieUnderCastersSizedByTheirFootprint) {
    Add("no shadow", {5, 0, 0}, BoxKey());
    MeshRenderer* r = Add("caster", {0, 1, 0}, BoxKey(2.0f));
    r->castShadow = true;
    Build();
    ASSERT_EQ(frame.shadows.size(), 1u);
    // centerRadiusX holds the centre in xyz and the radius along x in w; radiusZOpacity holds the
    // radius along z in x and the opacity in y. A square footprint gives two equal radii.
    const ShadowInstance& s = frame.shadows[0];
    EXPECT_NEAR(s.centerRadiusX.x, 0.0f, 1e-5f);
    // At the caster's foot, on top of the floor slabs it stands in.
    EXPECT_NEAR(s.centerRadiusX.y, LightSettings{}.shadowFloor, 0.05f);
    EXPECT_GT(s.centerRadiusX.w, 1.0f);  // reaches past the 1-unit half width
    EXPECT_LT(s.centerRadiusX.w, 2.0f);
    EXPECT_NEAR(s.radiusZOpacity.x, s.centerRadiusX.w, 1e-5f);
    EXPECT_GT(s.radiusZOpacity.y, 0.0f);
}

// The posts are centred at half their height, so both stand on the ground, 2 and 4 high. The box
// is centred at 1.5 with a half height of 0.5, so its foot is at 1, where its shadow has to lie.
TEST_F(DrawListBuilderTest, TheSunThrowsShadowsAwayFromItselfByTheCastersHeight) {
    MeshKey post = BoxKey();
    post.size = {0.2f, 2.0f, 0.2f};
    MeshKey tall = post;
    tall.size.y = 4.0f;
    Add("post", {0, 1, 0}, post)->castShadow = true;
    Add("tall post", {3, 2, 0}, tall)->castShadow = true;
    Add("box on a table", {-3, 1.5f, 0}, BoxKey())->castShadow = true;
    Build();
    ASSERT_EQ(frame.shadows.size(), 3u);
    // Finds a shadow by its caster's x, so the test does not depend on their order. ADD_FAILURE
    // does not stop the test, so an empty instance is returned to let the other checks run.
    auto at = [&](float x) {
        for (const ShadowInstance& s : frame.shadows)
            if (std::abs(s.centerRadiusX.x - x) < 1e-3f) return s;
        ADD_FAILURE() << "no shadow at x = " << x;
        return ShadowInstance{};
    };
    const ShadowInstance low = at(0), high = at(3), raised = at(-3);
    const glm::vec3 sun = LightSettings{}.sunDirection;
    // The horizontal part of sunDirection is the way the shadows fall, and cast.xy holds the throw
    // along x and z. A dot product above 0.999 allows under 3 degrees between the two.
    const glm::vec2 away = glm::normalize(glm::vec2(sun.x, sun.z));
    const glm::vec2 thrown(low.cast.x, low.cast.y);
    EXPECT_GT(glm::dot(glm::normalize(thrown), away), 0.999f);
    // The taller post has twice the height and so twice the throw.
    EXPECT_NEAR(glm::length(glm::vec2(high.cast.x, high.cast.y)), 2.0f * glm::length(thrown), 1e-4f);
    // A slim post still shows a blob round its foot, wider than its own 0.2 footprint.
    EXPECT_GT(low.centerRadiusX.w, 0.4f);
    EXPECT_FLOAT_EQ(low.centerRadiusX.w, low.radiusZOpacity.x);
    // Above the floor a caster shadows what it stands on.
    EXPECT_NEAR(raised.centerRadiusX.y, 1.0f, 0.05f);
}

TEST_F(DrawListBuilderTest, FadingCasterFadesItsShadow) {
    MeshRenderer* r = Add("caster", {0, 1, 0}, BoxKey());
    r->castShadow = true;
    Build();
    const float full = frame.shadows.at(0).radiusZOpacity.y;
    // At half alpha the caster itself turns transparent, yet it must still throw a shadow, with
    // opacity in proportion to its alpha.
    r->SetAlpha(0.5f);
    Build();
    EXPECT_NEAR(frame.shadows.at(0).radiusZOpacity.y, full * 0.5f, 1e-5f);
}

TEST_F(DrawListBuilderTest, WithoutACameraNothingIsDrawnInTheWorld) {
    Scene empty;
    Node* n = empty.CreateNode("box");
    n->AddComponent<MeshRenderer>();
    // Calls the builder directly, because the fixture's Build uses the scene that has a camera.
    builder.Build(empty, {540, 960}, {}, frame);
    EXPECT_FALSE(frame.hasCamera);
}

TEST_F(DrawListBuilderTest, DisabledCameraIsPassedOverForTheNextActiveOne) {
    // Child 0 is the fixture's camera. Its component is disabled while its node stays active, so
    // the builder has to look at the component and not just at the node.
    scene.Root().Child(0)->GetComponent<Camera>()->SetEnabled(false);
    Node* second = scene.CreateNode("Second");
    second->SetPosition({0, 50, 0});
    second->AddComponent<Camera>();
    Build();
    ASSERT_TRUE(frame.hasCamera);
    EXPECT_FLOAT_EQ(frame.cameraPosition.y, 50.0f);
}

UiDrawItem Quad(glm::vec2 at, glm::vec4 color = glm::vec4(1)) {
    UiDrawItem q;
    q.kind = UiDrawItem::Kind::Quad;
    q.quad.position = at;
    q.quad.size = {10, 10};
    q.quad.color = color;
    return q;
}

UiDrawItem Text(const char* text) {
    UiDrawItem t;
    t.kind = UiDrawItem::Kind::Text;
    t.text.text = text;
    t.text.size = {200, 40};
    return t;
}

TEST_F(DrawListBuilderTest, MeshesWhollyOutsideTheViewAreLeftOut) {
    Add("in view", {0, 0, -10}, BoxKey());
    Add("far right", {60, 0, -10}, BoxKey());
    Add("behind the camera", {0, 11, -60}, BoxKey());
    Add("beyond the far plane", {0, 0, 400}, BoxKey());
    // A box of 200 reaches far past the view on its sides and even encloses the camera. It must
    // stay: only what lies wholly outside may go.
    Add("half in at the edge", {0, 0, -10}, BoxKey(200.0f));
    Build();
    EXPECT_EQ(frame.MeshInstanceCount(), 2u);
    EXPECT_EQ(builder.LastCulled(), 3u);
    // With culling off the same scene gives all five, which shows that culling alone removed the
    // other three.
    builder.SetOptions({.cull = false});
    Build();
    EXPECT_EQ(frame.MeshInstanceCount(), 5u);
}

TEST_F(DrawListBuilderTest, AShadowReachingIntoTheViewIsKeptWhenItsCasterIsOutside) {
    // Straight down from 20 above, the view covers |x| < 4.66 on the ground at 540x960.
    Node* cam = scene.Find("Camera");
    cam->SetPosition({0, 20, 0});
    // The small z keeps the view from being exactly vertical, where the usual up axis would be
    // parallel to it and leave the camera's roll undefined.
    cam->LookAt({0, 0, 0.001f});
    MeshKey slab = BoxKey();
    slab.size = {2.0f, 0.1f, 2.0f};
    // The slab is 2 wide, so its near edge is at 4.8, just outside the view's 4.66, while its
    // shadow blob reaches inside. The mesh and its shadow therefore need separate tests against
    // the view. At x = 9 both are outside.
    Add("caster just outside", {5.8f, 0.05f, 0}, slab)->castShadow = true;  // blob reaches to 4.35
    Add("caster far outside", {9.0f, 0.05f, 0}, slab)->castShadow = true;
    Build();
    EXPECT_EQ(frame.MeshInstanceCount(), 0u);
    ASSERT_EQ(frame.shadows.size(), 1u);
    EXPECT_FLOAT_EQ(frame.shadows[0].centerRadiusX.x, 5.8f);
}

TEST_F(DrawListBuilderTest, OpaqueBatchesAndTheirInstancesComeNearestFirst) {
    Add("far box", {0, 0, 0}, BoxKey());
    Add("near box", {0, 0, -20}, BoxKey());
    Add("middle box", {0, 0, -10}, BoxKey());
    Add("middle big box", {0, 0, -12}, BoxKey(2.0f));
    Build();
    // The batches are ordered by their nearest instance: the unit boxes have one at z = -20 and so
    // come before the larger box at -12, though their other two are farther away. Drawing near
    // things first lets the depth test reject hidden pixels early.
    ASSERT_EQ(frame.opaque.size(), 2u);
    EXPECT_EQ(frame.opaque[0].mesh, BoxKey().Normalized());
    std::vector<float> z;
    for (const MeshInstance& i : frame.opaque[0].instances) z.push_back(i.model[3].z);
    EXPECT_EQ(z, (std::vector<float>{-20, -10, 0}));
    builder.SetOptions({.frontToBack = false});
    Build();
    // Without sorting, the box added first leads, which is the far one at z = 0.
    EXPECT_EQ(frame.opaque[0].instances[0].model[3].z, 0.0f);  // scene order
}

TEST_F(DrawListBuilderTest, PlacementFollowsTheNodeItsParentsAndTheMeshOffset) {
    Node* parent = scene.CreateNode("parent");
    MeshRenderer* r = Add("child", {0, 0, -10}, BoxKey(), glm::vec4(1), parent);
    // Builds again at each call, so a placement kept from the previous Build has to be refreshed
    // after a change to the parent, the offset or the node itself.
    auto position = [&] {
        Build();
        return glm::vec3(frame.opaque.at(0).instances.at(0).model[3]);
    };
    EXPECT_EQ(position(), glm::vec3(0, 0, -10));
    parent->SetPosition({1, 0, 0});
    EXPECT_EQ(position(), glm::vec3(1, 0, -10));
    r->offset = {0, 2, 0};
    EXPECT_EQ(position(), glm::vec3(1, 2, -10));
    r->GetNode()->SetLocalPosition({0, 0, -5});
    // The parent gives x = 1, the offset y = 2 and the new local position z = -5. The offset set
    // earlier must survive the move of the node.
    EXPECT_EQ(position(), glm::vec3(1, 2, -5));
    // Moved out of the view by its parent: the cached box moves too.
    parent->SetPosition({100, 0, 0});
    Build();
    EXPECT_EQ(frame.MeshInstanceCount(), 0u);
}

// Detail 0 is the full mesh, and higher numbers have fewer triangles. A plain box has nothing
// round to simplify and stays at 0 even far away.
TEST_F(DrawListBuilderTest, RoundShapesHaveLessDetailTheSmallerTheyShowOnScreen) {
    MeshKey crate;
    crate.shape = MeshShape::RoundedBox;
    crate.size = glm::vec3(1.0f);
    crate.cornerRadius = 0.05f;  // about a pixel from there
    Add("near sphere", {0, 0, -20}, SphereKey(2.0f));
    Add("far sphere", {0, 0, 5}, SphereKey(0.2f));
    Add("far crate", {3, 0, 5}, crate);
    Add("box", {-3, 0, 5}, BoxKey());
    Build();
    // The value -1 means that no batch of that kind was seen, so a missing mesh fails the checks
    // below. The two spheres are told apart by their radii, 2 and 0.2.
    int nearDetail = -1, farDetail = -1, crateDetail = -1, boxDetail = -1;
    for (const MeshBatch& b : frame.opaque) {
        if (b.mesh.shape == MeshShape::Sphere) (b.mesh.radius > 1 ? nearDetail : farDetail) = b.mesh.detail;
        if (b.mesh.shape == MeshShape::RoundedBox) crateDetail = b.mesh.detail;
        if (b.mesh.shape == MeshShape::Box) boxDetail = b.mesh.detail;
        // The triangle count must belong to the mesh at the detail chosen for this batch, or the
        // frame's total would be wrong.
        EXPECT_EQ(b.trianglesPerInstance, PrimitiveMesh::Build(b.mesh).indices.size() / 3);
    }
    EXPECT_EQ(nearDetail, 0);
    EXPECT_GT(farDetail, 0);
    EXPECT_GT(crateDetail, 0);
    EXPECT_EQ(boxDetail, 0);
    // Saved before the next Build overwrites the frame; with full detail the same scene must need
    // more triangles.
    const size_t fewer = frame.TriangleCount();
    builder.SetOptions({.levelOfDetail = false});
    Build();
    for (const MeshBatch& b : frame.opaque) EXPECT_EQ(b.mesh.detail, 0);
    EXPECT_LT(fewer, frame.TriangleCount());
}

TEST_F(DrawListBuilderTest, OfSeveralActiveCamerasTheFirstInTheTreeIsUsedWhicheverWasEnabledFirst) {
    Node* first = scene.Find("Camera");
    Camera* a = first->GetComponent<Camera>();
    // Disabling and enabling puts this camera behind the later one in order of activation. A
    // builder that took the camera enabled first would answer with the one at y = 50.
    a->SetEnabled(false);
    Node* later = scene.CreateNode("Later");
    later->SetPosition({0, 50, 0});
    later->AddComponent<Camera>();
    a->SetEnabled(true);  // listed after the other, still first in the tree
    Build();
    EXPECT_EQ(frame.cameraPosition, first->Position());
}

TEST_F(DrawListBuilderTest, InterfaceQuadsAndTextKeepTheirOrderInOneBatch) {
    const auto font = FontAtlas::Load();
    ASSERT_NE(font, nullptr);
    // The builder gets a plain pointer, so the loaded font has to stay alive through the Builds of
    // the test.
    builder.SetFont(font.get());
    Build({Quad({0, 0}), Text("Hi"), Quad({5, 5}, {1, 0, 0, 1})});
    // Later instances cover earlier ones, so the text must stay between the two quads. Quads and
    // glyphs differ only by the kind stored as a float in params.x, which lets them share one
    // batch.
    ASSERT_EQ(frame.ui.size(), 4u);  // quad, 'H', 'i', quad
    EXPECT_EQ(frame.ui[0].params.x, static_cast<float>(UiInstanceKind::RoundedRect));
    EXPECT_EQ(frame.ui[1].params.x, static_cast<float>(UiInstanceKind::OutlinedGlyph));
    EXPECT_EQ(frame.ui[3].color, glm::vec4(1, 0, 0, 1));
    ASSERT_EQ(frame.uiBatches.size(), 1u);
    EXPECT_EQ(frame.uiBatches[0].count, 4u);
}

TEST_F(DrawListBuilderTest, InterfaceItemsThatShowNothingAreLeftOut) {
    UiDrawItem empty = Quad({0, 0});
    empty.quad.fill = FillMethod::Radial;
    empty.quad.fillAmount = 0.0f;
    // Three ways to show nothing: a colour with alpha 0, a radial fill of amount 0, and text while
    // the builder has no font. They must not leave an empty batch behind either.
    Build({Quad({0, 0}, {1, 1, 1, 0}), empty, Text("no font loaded")});
    EXPECT_TRUE(frame.ui.empty());
    EXPECT_TRUE(frame.uiBatches.empty());
}

TEST_F(DrawListBuilderTest, WorldTextBecomesGlyphsAroundItsAnchor) {
    const auto font = FontAtlas::Load();
    ASSERT_NE(font, nullptr);
    builder.SetFont(font.get());
    Node* n = scene.CreateNode("label");
    n->SetPosition({0, 3, -21});
    auto* t = n->AddComponent<WorldText>();
    t->text = "$25";
    t->size = 1.0f;
    Build();
    ASSERT_EQ(frame.worldGlyphs.size(), 3u);
    // Starting from reversed extremes, the first glyph sets both bounds. A glyph is a corner with
    // two edge vectors, so origin + axisX + axisY is the opposite corner.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& g : frame.worldGlyphs) {
        lo = glm::min(lo, glm::vec3(g.origin));
        hi = glm::max(hi, glm::vec3(g.origin + g.axisX + g.axisY));
    }
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, 0.0f, 0.1f);                            // centred on the anchor
    EXPECT_LT(frame.worldGlyphs[0].origin.x, frame.worldGlyphs[2].origin.x);  // reads left to right
}

TEST_F(DrawListBuilderTest, MeshesBetweenTheCameraAndTheCharacterItKeepsInSightAreSeeThrough) {
    // The camera at (0, 11, -45) looks at (0, 0, -8); the character stands at (0, 0, -8).
    Node* hero = scene.CreateNode("hero");
    hero->SetPosition({0, 0, -8});
    Add("body", {0, 0.9f, 0}, BoxKey(0.6f), glm::vec4(1), hero);
    Camera* camera = scene.FindComponent<Camera>();
    camera->keepInSight = Handle<Node>(hero);
    // The crown and the tree differ in radius, so they have different mesh keys and can be looked
    // up separately. The tree at x = 6 with radius 1.4 comes no closer than x = 4.6, while the
    // line of sight runs along x = 0.
    const MeshRenderer* crown = Add("crown in front", {0, 2.5f, -10}, SphereKey(1.5f), {0, 1, 0, 1});
    const MeshRenderer* beside = Add("tree beside", {6, 2.5f, -10}, SphereKey(1.4f), {0, 1, 0, 1});
    Add("floor under", {0, -0.05f, -8}, BoxKey(0.1f));
    Build();
    ASSERT_EQ(frame.transparent.size(), 1u) << "only the crown in front";
    EXPECT_EQ(frame.transparent[0].mesh, SphereKey(1.5f).Normalized());
    ASSERT_EQ(frame.transparent[0].instances.size(), 1u);
    // The crown's own colour is opaque. The builder moves it to the transparent list and gives
    // that instance the camera's alpha.
    EXPECT_NEAR(frame.transparent[0].instances[0].color.w, camera->seeThroughAlpha, 1e-4f);
    EXPECT_NE(BatchOf(SphereKey(1.4f)), nullptr) << "a tree beside the line stays solid";
    EXPECT_NE(BatchOf(BoxKey(0.6f)), nullptr) << "the character itself stays solid";
    EXPECT_TRUE(crown->seeThrough) << "reported for the scene dump";
    EXPECT_FALSE(beside->seeThrough);
    // The character walks off the line: the crown is solid again.
    hero->SetPosition({-8, 0, -8});
    Build();
    EXPECT_TRUE(frame.transparent.empty());
    EXPECT_FALSE(crown->seeThrough);
}

TEST_F(DrawListBuilderTest, SeeThroughCopiesOfOneMeshDrawInOneBatchFarthestFirstAfterWhatFadesBehindThem) {
    // The camera at (0, 11, -45) looks at the character at (0, 0, -8); the ghosts stand on
    // that line of sight, the faded crate (an alpha tween's) beside it, between the crates.
    Node* hero = scene.CreateNode("hero");
    hero->SetPosition({0, 0, -8});
    Camera* camera = scene.FindComponent<Camera>();
    camera->keepInSight = Handle<Node>(hero);
    Add("near crate", {0, 6.4f, -28}, BoxKey());
    Add("crown", {0, 5.3f, -24}, SphereKey(0.8f));
    Add("fading crate", {5, 0, -22}, BoxKey(), {1, 1, 1, 0.5f});
    Add("middle crate", {0, 4.3f, -20}, BoxKey());
    Add("far crate", {0, 2.6f, -14}, BoxKey());
    Build();
    // Plain farthest-first order would need four batches: the far and middle crates at -14 and
    // -20, the fading crate at -22, the crown at -24 and the near crate at -28. Gathering the
    // see-through crates at the place of the nearest leaves three: fading crate, crown, crates.
    // The fading crate has the same mesh, but its alpha is its own, so it keeps its place.
    ASSERT_EQ(frame.transparent.size(), 3u);
    ASSERT_EQ(frame.transparent[0].instances.size(), 1u);
    EXPECT_FLOAT_EQ(frame.transparent[0].instances[0].color.w, 0.5f) << "faded by its own colour: not joined";
    EXPECT_EQ(frame.transparent[1].mesh, SphereKey(0.8f).Normalized());
    const MeshBatch& ghosts = frame.transparent[2];
    ASSERT_EQ(ghosts.instances.size(), 3u) << "the three crates in one batch, where the nearest stands";
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(ghosts.instances[i].color.w, camera->seeThroughAlpha, 1e-4f);
        if (i > 0) {
            // The camera is at z = -45, so a falling z (-14, -20, -28) means coming closer.
            EXPECT_LT(ghosts.instances[i].model[3].z, ghosts.instances[i - 1].model[3].z) << "farthest first";
        }
    }
    std::vector<MeshDraw> draws;
    GroupMeshDraws(frame, draws);
    size_t ghostDraws = 0;
    // Draws refer to batches of the frame by address, so the frame must not be rebuilt before this
    // count. The see-through batch has to appear in exactly one draw.
    for (const MeshDraw& d : draws)
        for (const auto& [batch, shared] : d.batches)
            if (batch == &ghosts) ++ghostDraws;
    EXPECT_EQ(ghostDraws, 1u);
}

// One label to place. The fields at, size and underHud set up the case, shown is the expected
// outcome, and what names the case in failure messages.
struct LabelCase {
    const char* what;
    glm::vec3 at;
    float size;
    bool underHud;
    bool shown;
};

TEST_F(DrawListBuilderTest, WorldLabelsShowOnlyInsideTheScreenAndOffHudControlsAndNeverTooSmallToRead) {
    const auto font = FontAtlas::Load();
    ASSERT_NE(font, nullptr);
    builder.SetFont(font.get());
    const LabelCase cases[] = {
        {"in the middle", {0, 0, -8}, 1.0f, false, true},
        {"reaching past the right edge", {11, 0, -8}, 1.0f, false, false},
        {"under a HUD button", {0, 0, -8}, 1.0f, true, false},
        {"far and tiny", {0, 0, 5}, 0.05f, false, true},
    };
    for (const LabelCase& c : cases) {
        Node* n = scene.CreateNode("label");
        n->SetPosition(c.at);
        auto* t = n->AddComponent<WorldText>();
        t->text = "Cocoa Garden";
        t->size = c.size;
        UiDrawList ui;
        if (c.underHud) {
            // A button over where the label lands.
            Build();
            // The label's screen rectangle is known only after a Build, so a first one without
            // interface runs before the button can be placed. The rectangle is x, y, width and
            // height, so the button goes to its middle.
            const glm::vec4 r = t->screen.rect;
            ui.push_back(Quad({r.x + r.z * 0.5f, r.y + r.w * 0.5f}, {1, 0.5f, 0.1f, 1}));
        }
        Build(ui);
        // A hidden label is still placed: its screen position is worked out even when no glyphs
        // are made for it.
        EXPECT_TRUE(t->screen.placed) << c.what;
        EXPECT_EQ(t->screen.shown, c.shown) << c.what;
        EXPECT_EQ(frame.worldGlyphs.empty(), !c.shown) << c.what;
        if (c.shown) {
            // Matters for the label of size 0.05, which would be far below 12 pixels at its
            // distance and has to be enlarged.
            EXPECT_GE(t->screen.rect.w, 12.0f) << c.what << ": the line is at least 12 pixels high";
        }
        n->Destroy();
        // A step of no time lets the destroyed label leave the scene, so the next case has only
        // its own label and the check for empty glyphs stays exact.
        scene.Step(0.0f);
    }
}

// A label facing a camera that looks down leans its top edge away from it. At size 0.5, a top edge
// 0.25 up leans back by about 0.07, more than the 0.06 between the anchor and the board's face at
// z = -20. The glyphs therefore have to be moved toward the camera.
TEST_F(DrawListBuilderTest, ABillboardLabelStandsWhollyInFrontOfTheBoardItIsWrittenOnAndKeepsItsPlace) {
    const auto font = FontAtlas::Load();
    ASSERT_NE(font, nullptr);
    builder.SetFont(font.get());
    // A sign facing the camera with its label just in front, as the tree box wears it.
    const glm::vec3 anchor(0, 1.15f, -20.06f);
    Node* n = scene.CreateNode("num");
    n->SetPosition(anchor);
    auto* t = n->AddComponent<WorldText>();
    t->text = "Max";
    t->size = 0.5f;
    Build();
    ASSERT_FALSE(frame.worldGlyphs.empty());
    const glm::vec3 camera(0, 11, -30);
    for (const auto& g : frame.worldGlyphs)
        for (const glm::vec3 corner :
             {glm::vec3(g.origin), glm::vec3(g.origin + g.axisY), glm::vec3(g.origin + g.axisX),
              glm::vec3(g.origin + g.axisX + g.axisY)})
            EXPECT_LT(corner.z, -20.0f) << "a corner behind the board's face";
    // Pulled along the line of sight: the label's middle still lies on the ray to its anchor.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& g : frame.worldGlyphs) {
        lo = glm::min(lo, glm::vec3(g.origin));
        hi = glm::max(hi, glm::vec3(g.origin + g.axisX + g.axisY));
    }
    const glm::vec3 toAnchor = glm::normalize(anchor - camera);
    const glm::vec3 middle = (lo + hi) * 0.5f;
    const glm::vec3 offRay = (middle - camera) - toAnchor * glm::dot(middle - camera, toAnchor);
    EXPECT_LT(std::abs(offRay.x), 0.05f);
}

TEST_F(DrawListBuilderTest, LiveParticlesDrawAsOneBatchOfSmallCubes) {
    Node* n = scene.CreateNode("puff");
    n->SetPosition({0, 1, -20});
    auto* fx = n->AddComponent<ParticleEffect>();
    fx->burst = 12;
    fx->sizeOverLife = {0.2f};
    fx->colorOverLife = {glm::vec4(1, 0.8f, 0.2f, 1)};
    fx->Play();
    // Play starts the effect, and a short step makes the burst appear. The count is checked before
    // Build, so that a failure there points to the effect and not to the drawing.
    fx->Simulate(0.01f);
    ASSERT_EQ(fx->Particles().size(), 12u);
    Build();
    ASSERT_EQ(frame.opaque.size(), 1u);
    EXPECT_EQ(frame.opaque[0].mesh.shape, MeshShape::Box);
    EXPECT_EQ(frame.opaque[0].instances.size(), 12u);
    // The cubes are unit boxes scaled by the particle's size, so the first matrix column has 0.2
    // in x. Their colour is opaque, which puts them in the opaque list.
    EXPECT_NEAR(frame.opaque[0].instances[0].model[0].x, 0.2f, 1e-5f);
    n->SetActive(false);
    Build();
    EXPECT_TRUE(frame.opaque.empty());
}

}  // namespace
}  // namespace engine
