/*
 * Tests model renderers from prefab JSON to the finished draw list. The base fixture writes test
 * models into a temporary asset directory and sets up a camera; tests add renderers, call Build
 * and inspect the frame's batches, shadows and triangles. The derived fixture adds a two-joint rig
 * and repeats the vertex shader's blending on the CPU, so that poses can be checked as world
 * positions. Node changes show in the frame only after another Build.
 */
#include "engine/gfx/ModelRenderer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ModelAsset.h"
#include "engine/assets/TempAssetDir.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/DrawListBuilder.h"
#include "engine/gfx/MeshRenderer.h"

namespace engine {
namespace {

// Read as binary so that no byte is translated. A file that cannot be opened gives an empty
// string, which shows up later as a model that does not load.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(COCOA_TEST_DATA) / "models" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scene with the game's camera and the test models under "Models/Test/".
class ModelRendererTest : public ::testing::Test {
protected:
    // The files have to be written before a test adds a renderer, because the model is loaded
    // while the component is created. The camera stands at z -45 and looks towards +z, so a larger
    // z is further away.
    ModelRendererTest() {
        assets.Write("Models/Test/Demo.glb", Fixture("Demo.glb"));
        assets.Write("Models/Test/Rig.glb", Fixture("Rig.glb"));
        assets.Write("Models/Test/Blob.glb", Fixture("Blob.glb"));
        Node* cam = scene.CreateNode("Camera");
        cam->SetPosition({0, 11, -45});
        cam->LookAt({0, 0, -8});
        cam->AddComponent<Camera>();
    }
    // Makes the renderer the way a prefab does, through the registry. The result is null if the
    // registry does not return a ModelRenderer; the scene keeps the node.
    ModelRenderer* Add(const char* name, glm::vec3 position, const std::string& json) {
        Node* n = scene.CreateNode(name);
        n->SetPosition(position);
        return dynamic_cast<ModelRenderer*>(
            ComponentRegistry::Instance().Create("ModelRenderer", *n, nlohmann::json::parse(json)));
    }
    // Refills the frame instead of adding to it, so a test may build several times and count
    // afresh.
    void Build() { builder.Build(scene, {540, 960}, {}, frame); }
    // Counts instances and not batches, passing over batches of primitives, whose model is null.
    size_t ModelInstances(const std::vector<MeshBatch>& batches) const {
        size_t n = 0;
        for (const MeshBatch& b : batches)
            if (b.model) n += b.instances.size();
        return n;
    }

    // Declared before the scene and so destroyed after it: the asset directory outlives the
    // renderers that use it.
    TempAssetDir assets;
    Scene scene;
    DrawListBuilder builder;
    FrameDrawList frame;
};

TEST_F(ModelRendererTest, ReadsTheModelTintAndPlacementFromAPrefab) {
    ModelRenderer* r = Add("tree", {0, 0, 0},
                           R"({"model": "Models/Test/Demo.glb", "color": "#ff000080", "offset": [0, 1, 0],
                               "rotation": [0, 90, 0], "scale": 2, "castShadow": true, "detailTolerance": 4})");
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->Model(), nullptr);
    EXPECT_EQ(r->ModelPath(), "Models/Test/Demo.glb");
    EXPECT_EQ(r->Pieces().size(), 1u);
    EXPECT_TRUE(r->IsTransparent());
    EXPECT_TRUE(r->castShadow);
    EXPECT_EQ(r->scale, glm::vec3(2.0f));
    EXPECT_FLOAT_EQ(r->detailTolerance, 4.0f);
    // Turned a quarter about y and doubled: the +z nose now points along +x, 1.6 m out.
    const glm::vec3 nose(r->LocalModelMatrix() * glm::vec4(0.0f, 0.0f, 0.8f, 1.0f));
    EXPECT_NEAR(nose.x, 1.6f, 1e-5f);
    // The offset is applied after the scale, so the height is 1 and not 2.
    EXPECT_NEAR(nose.y, 1.0f, 1e-5f);
}

TEST_F(ModelRendererTest, ItsBoxIsTheModelsPlacedInTheWorld) {
    ModelRenderer* r = Add("demo", {10, 0, -5}, R"({"model": "Models/Test/Demo.glb", "scale": 2})");
    const ModelRenderer::Placement& at = r->WorldPlacement();
    // The model's x range -0.5..0.8 is doubled and moved by 10: 10 - 1 = 9 and 10 + 1.6 = 11.6.
    EXPECT_NEAR(at.boundsMin.x, 9.0f, 1e-4f);
    EXPECT_NEAR(at.boundsMax.x, 11.6f, 1e-4f);
    EXPECT_NEAR(at.boundsMax.y, 2.2f, 1e-4f);
    EXPECT_NEAR(at.boundsMin.z, -6.0f, 1e-4f);
    EXPECT_FLOAT_EQ(at.unitScale, 2.0f);
}

TEST_F(ModelRendererTest, AMissingFileOrPieceDrawsNothingAndTheFrameGoesOn) {
    // Emptied first, so that the messages looked for below can only come from this test.
    Log::Ring().Clear();
    ModelRenderer* missing = Add("missing", {0, 0, 0}, R"({"model": "Models/Test/None.glb"})");
    ModelRenderer* noPiece = Add("noPiece", {0, 0, 0}, R"({"model": "Models/Test/Demo.glb", "mesh": "Lid"})");
    ModelRenderer* none = Add("none", {0, 0, 0}, R"({})");
    EXPECT_EQ(missing->Model(), nullptr);
    // Here the file itself loads; only the named mesh is absent, so the list of pieces is what
    // ends up empty.
    EXPECT_TRUE(noPiece->Pieces().empty());
    EXPECT_EQ(none->Model(), nullptr);
    EXPECT_TRUE(Log::Ring().Contains("Models/Test/None.glb"));
    EXPECT_TRUE(Log::Ring().Contains("no mesh \"Lid\""));
    Build();
    EXPECT_EQ(ModelInstances(frame.opaque), 0u);
}

TEST_F(ModelRendererTest, CopiesOfAPrefabWithAListOfMeshesWearThemInTurnCountedPerList) {
    // Two names that one file cannot both hold are enough to see the turns: the piece taken is
    // what the renderer shows (or warns it cannot).
    const char* crowd = R"({"model": "Models/Test/Demo.glb", "mesh": ["Demo", "Lid", "Cap"]})";
    const char* pair = R"({"model": "Models/Test/Demo.glb", "mesh": ["Lid", "Demo"]})";
    std::vector<std::string> crowdPieces, pairPieces;
    // The two lists are used alternately to show that they do not share a count: the pair still
    // starts at its own first name after the crowd has taken one. The fourth shopper wraps round
    // to "Demo".
    for (int i = 0; i < 4; ++i) {
        crowdPieces.push_back(Add("shopper", {0, 0, 0}, crowd)->Piece());
        if (i < 2) pairPieces.push_back(Add("twin", {0, 0, 0}, pair)->Piece());
    }
    EXPECT_EQ(crowdPieces, (std::vector<std::string>{"Demo", "Lid", "Cap", "Demo"}));
    EXPECT_EQ(pairPieces, (std::vector<std::string>{"Lid", "Demo"}));
    EXPECT_EQ(Add("empty", {0, 0, 0}, R"({"model": "Models/Test/Demo.glb", "mesh": []})")->Pieces().size(),
              1u)
        << "an empty list shows the whole file";
}

TEST_F(ModelRendererTest, CopiesOfAModelAreOneBatchAndThoseOutOfViewAreLeftOut) {
    for (int i = 0; i < 5; ++i)
        Add("copy", {static_cast<float>(i) * 2.0f - 4.0f, 0, -10}, R"({"model": "Models/Test/Demo.glb"})");
    Add("behind the camera", {0, 0, -80}, R"({"model": "Models/Test/Demo.glb"})");
    Build();
    size_t batches = 0;
    for (const MeshBatch& b : frame.opaque) batches += b.model != nullptr;
    EXPECT_EQ(batches, 1u);
    EXPECT_EQ(ModelInstances(frame.opaque), 5u);
    EXPECT_EQ(builder.LastCulled(), 1u);
    // The model has 50 triangles, and the culled copy adds none: 5 * 50 = 250.
    EXPECT_EQ(frame.TriangleCount(), 5u * 50u);
}

// The pieces are added nearest first, the reverse of the order wanted, so the result cannot come
// from creation order.
TEST_F(ModelRendererTest, AFadedModelIsDrawnBackToFrontAmongFadedPrimitives) {
    Add("near model", {0, 0, -20}, R"({"model": "Models/Test/Demo.glb", "color": [1, 1, 1, 0.5]})");
    Node* box = scene.CreateNode("middle box");
    box->SetPosition({0, 0, -10});
    auto* mesh = box->AddComponent<MeshRenderer>();
    mesh->color = {1, 0, 0, 0.5f};
    Add("far model", {0, 0, 0}, R"({"model": "Models/Test/Demo.glb", "color": [1, 1, 1, 0.5]})");
    Build();
    ASSERT_EQ(frame.transparent.size(), 3u);
    EXPECT_NE(frame.transparent[0].model, nullptr);  // the far one first
    EXPECT_EQ(frame.transparent[1].model, nullptr);
    EXPECT_NE(frame.transparent[2].model, nullptr);
    EXPECT_FLOAT_EQ(frame.transparent[0].instances[0].model[3].z, 0.0f);
    std::vector<MeshDraw> draws;
    GroupMeshDraws(frame, draws);
    // The two models share a mesh but may not be joined, as the box has to be drawn between them.
    EXPECT_EQ(draws.size(), 3u);
}

TEST_F(ModelRendererTest, FarCopiesAreDrawnAtACoarserLevelUnlessLevelsAreOff) {
    Add("near", {0, 0, -25}, R"({"model": "Models/Test/Blob.glb"})");
    Add("far", {0, 0, 60}, R"({"model": "Models/Test/Blob.glb"})");
    Add("far crowd member", {3, 0, 60}, R"({"model": "Models/Test/Blob.glb", "detailTolerance": 8})");
    Build();
    std::vector<uint8_t> levels;
    for (const MeshBatch& b : frame.opaque)
        if (b.model)
            for (size_t i = 0; i < b.instances.size(); ++i) levels.push_back(b.level);
    ASSERT_EQ(levels.size(), 3u);
    // Batch order is not fixed by level, so the levels are sorted: the finest comes first and the
    // coarsest last.
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ(levels[0], 0);  // near
    EXPECT_EQ(levels[2], 1);  // far, with a crowd's looser tolerance
    const size_t fewer = frame.TriangleCount();
    // With levels off, each of the three copies is drawn with its full 348 triangles, 1044 in all.
    builder.SetOptions({.levelOfDetail = false});
    Build();
    EXPECT_EQ(frame.TriangleCount(), 3u * 348u);
    EXPECT_LT(fewer, frame.TriangleCount());
}

TEST_F(ModelRendererTest, ACasterLaysABlobUnderItsFootprint) {
    Add("demo", {0, 0, -10}, R"({"model": "Models/Test/Demo.glb", "castShadow": true})");
    Build();
    ASSERT_EQ(frame.shadows.size(), 1u);
    // The middle of the bounds, (-0.5 + 0.8) / 2 = 0.15, and not the node's own x of 0.
    EXPECT_NEAR(frame.shadows[0].centerRadiusX.x, 0.15f, 1e-4f);  // the box runs -0.5..0.8
}

// The two-bone column (Root 0..1 m, Tip 1..2 m) on a rig of nodes as a prefab would give it.
class SkinnedModelTest : public ModelRendererTest {
protected:
    // The nodes carry the names of the model's joints, which is how the renderer finds them. They
    // are made after the renderer, so the joints cannot be looked up while it loads. Tip sits 1 m
    // above Root, as in the rest pose.
    SkinnedModelTest() {
        column = Add("Column", {0, 0, -10}, R"({"model": "Models/Test/Rig.glb"})");
        Node* armature = scene.CreateNode("Armature", column->GetNode());
        root = scene.CreateNode("Root", armature);
        tip = scene.CreateNode("Tip", root);
        tip->SetLocalPosition({0, 1, 0});
    }
    /// Where the vertex nearest `rest` (column space) is drawn in the world, blended from the
    /// frame's joint matrices as the vertex shader blends them.
    glm::vec3 Skinned(glm::vec3 rest) {
        Build();
        const MeshBatch* batch = nullptr;
        for (const MeshBatch& b : frame.opaque)
            if (b.model) batch = &b;
        // NaN fails every EXPECT_NEAR, so a missing model or an unexpected second instance fails
        // the test instead of reading a wrong pose.
        if (!batch || batch->instances.size() != 1) return glm::vec3(NAN);
        const MeshInstance& instance = batch->instances[0];
        const ModelVertex* nearest = nullptr;
        for (const ModelVertex& v : batch->model->vertices)
            if (!nearest || glm::distance(v.position, rest) < glm::distance(nearest->position, rest))
                nearest = &v;
        glm::mat4 skin(0.0f);
        for (int k = 0; k < 4; ++k) {
            // Each joint takes three texels, one per matrix row: joint 1 of a copy with skinBase 6
            // starts at 6 + 3 = 9.
            const size_t first = static_cast<size_t>(instance.skinBase) + nearest->joints[k] * 3u;
            // Starts as the identity because only three rows are stored; the fourth must stay 0,
            // 0, 0, 1. glm indexes by column first, hence joint[col][row].
            glm::mat4 joint(1.0f);
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 4; ++col)
                    joint[col][row] = frame.skinTexels[first + static_cast<size_t>(row)][col];
            // Weights are bytes, so 255 stands for full influence.
            skin += joint * (nearest->weights[k] / 255.0f);
        }
        return glm::vec3(instance.model * skin * glm::vec4(nearest->position, 1.0f));
    }
    static void ExpectNear(glm::vec3 a, glm::vec3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
        EXPECT_NEAR(a.z, b.z, 1e-3f);
    }
    ModelRenderer* column = nullptr;
    Node* root = nullptr;
    Node* tip = nullptr;
};

TEST_F(SkinnedModelTest, AtRestTheColumnStandsWhereItsNodeIs) {
    // The node stands at z -10, so the vertex's 0.15 becomes -9.85.
    ExpectNear(Skinned({0.15f, 2.0f, 0.15f}), {0.15f, 2.0f, -9.85f});
    ExpectNear(Skinned({0.15f, 0.0f, 0.15f}), {0.15f, 0.0f, -9.85f});
}

TEST_F(SkinnedModelTest, AVertexFollowsItsJointAndTheJointBetweenBonesBlendsBoth) {
    // The tip bent a quarter turn about x: its top swings from 1 m above the joint to 1 m
    // along +z; the ring at the joint, half on each bone, stays at the joint's height.
    tip->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    // Seen from the joint the vertex is at (0.15, 1, 0.15); the turn makes that (0.15, -0.15, 1).
    // Adding the joint's height of 1 and the node's z of -10 gives (0.15, 0.85, -9).
    ExpectNear(Skinned({0.15f, 2.0f, 0.15f}), {0.15f, 0.85f, -9.0f});
    ExpectNear(Skinned({0.15f, 0.0f, 0.15f}), {0.15f, 0.0f, -9.85f});
    // The whole rig moved by its root: everything follows.
    root->SetLocalPosition({1, 0, 0});
    // glm's quaternion constructor takes w first, so this is the identity and the tip is straight
    // again.
    tip->SetLocalRotation(glm::quat(1, 0, 0, 0));
    ExpectNear(Skinned({0.15f, 2.0f, 0.15f}), {1.15f, 2.0f, -9.85f});
}

TEST_F(SkinnedModelTest, TheRenderersOwnScalePlacesThePosedSkinAsItPlacesARigidModel) {
    column->scale = glm::vec3(2.0f);
    // The scale acts about the node, after skinning: 0.15 and 2 double to 0.3 and 4, and z becomes
    // 0.3 - 10 = -9.7.
    ExpectNear(Skinned({0.15f, 2.0f, 0.15f}), {0.3f, 4.0f, -9.7f});
}

TEST_F(SkinnedModelTest, AJointWithNoNodeIsLoggedOnceAndFollowsTheRenderer) {
    // Renamed before the first Build, so the joint is never found under its name.
    tip->SetName("Elsewhere");
    Log::Ring().Clear();
    ExpectNear(Skinned({0.15f, 2.0f, 0.15f}), {0.15f, 2.0f, -9.85f});
    EXPECT_TRUE(Log::Ring().Contains("joint \"Tip\""));
}

TEST_F(SkinnedModelTest, ARigBuiltAgainIsFoundAgain) {
    // The first frame ties the joints to the old nodes; without it there would be nothing to lose.
    Skinned({0.15f, 2.0f, 0.15f});
    // Fetched while root is still alive, since root must not be used after the flush below.
    Node* armature = root->Parent();
    root->Destroy();
    scene.FlushDestroyed();
    Node* again = scene.CreateNode("Tip", scene.CreateNode("Root", armature));
    again->SetLocalPosition({0, 3, 0});
    Skinned({0.15f, 2.0f, 0.15f});  // notices the lost joints
    // The vertex lies 1 m above the Tip joint, which now stands at 3 m, so it is drawn at 4 m.
    ExpectNear(Skinned({0.15f, 2.0f, 0.15f}), {0.15f, 4.0f, -9.85f});
}

TEST_F(SkinnedModelTest, ItIsCulledByARoomierBoxThanTheShadowItCasts) {
    column->castShadow = true;
    const ModelRenderer::Placement& at = column->WorldPlacement();
    EXPECT_LT(at.boundsMin.x, at.restMin.x);  // limbs may swing out of the rest pose
    EXPECT_GT(at.boundsMax.y, at.restMax.y);
    Build();
    ASSERT_EQ(frame.shadows.size(), 1u);
    // The blob is the rest pose's: its half width spread, or for a slim upright caster a
    // share of its rest height (at most 0.55), never the roomier culling box's.
    const float restHeight = at.restMax.y - at.restMin.y;
    // With a half width of 0.15 the spread is 0.2175, while 2 m of rest height gives 0.56, cut to
    // 0.55; the larger of the two, 0.55, is the radius.
    const float expected = std::max(0.15f * 1.45f, std::min(restHeight * 0.28f, 0.55f));
    EXPECT_NEAR(frame.shadows[0].centerRadiusX.w, expected, 1e-4f);
}

TEST_F(SkinnedModelTest, EachCopyHasItsOwnPoseInOneBatch) {
    ModelRenderer* other = Add("Other", {3, 0, -10}, R"({"model": "Models/Test/Rig.glb"})");
    Node* armature = scene.CreateNode("Armature", other->GetNode());
    scene.CreateNode("Tip", scene.CreateNode("Root", armature))->SetLocalPosition({0, 1, 0});
    Build();
    size_t batches = 0;
    for (const MeshBatch& b : frame.opaque)
        if (b.model) {
            ++batches;
            ASSERT_EQ(b.instances.size(), 2u);
            // A differing base lets each copy read its own joints from the shared texels within
            // one draw.
            EXPECT_NE(b.instances[0].skinBase, b.instances[1].skinBase);
        }
    EXPECT_EQ(batches, 1u);
    // Twelve texels in all; a pose shared by both copies would need only six.
    EXPECT_EQ(frame.skinTexels.size(), 2u * 2u * 3u);  // two copies, two joints, three rows
}

}  // namespace
}  // namespace engine
