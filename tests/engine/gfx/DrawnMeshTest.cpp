/*
 * Tests the handle that treats primitive meshes and loaded models alike. The first test builds one
 * small tree and checks which nodes and behaviours count as drawn meshes, then reads alpha, shadow
 * and visibility through the handle. The second sends the same line segments at a rigid model and
 * at a box of equal bounds, so that the two ways of finding a hit can be told apart.
 */
#include "engine/gfx/DrawnMesh.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/TempAssetDir.h"
#include "engine/core/Scene.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ModelRenderer.h"
#include "engine/gfx/WorldText.h"

namespace engine {
namespace {

TEST(DrawnMeshTest, MeshesAndModelsAreDrawnMeshesAndNothingElseIs) {
    Scene scene;
    Node* piece = scene.CreateNode("piece");
    auto* box = piece->AddComponent<MeshRenderer>();
    box->color = {1, 0, 0, 0.5f};
    Node* statue = piece->CreateChild("statue");
    auto* model = statue->AddComponent<ModelRenderer>();
    model->SetModel("Models/None/Missing.glb");  // logs once and draws nothing
    model->castShadow = true;
    Node* label = piece->CreateChild("label");
    label->AddComponent<WorldText>();
    Node* hidden = piece->CreateChild("hidden");
    hidden->AddComponent<MeshRenderer>();
    hidden->SetActive(false);
    Node* going = piece->CreateChild("going");
    // Destroy() only marks the component here, as nothing flushes the scene, so the renderer is
    // still on its node when On and InChildren must refuse it.
    going->AddComponent<MeshRenderer>()->Destroy();

    EXPECT_TRUE(DrawnMesh::On(*piece));
    EXPECT_TRUE(DrawnMesh::On(*statue));
    EXPECT_FALSE(DrawnMesh::On(*label));
    EXPECT_FALSE(DrawnMesh::On(*going)) << "being destroyed";
    EXPECT_FALSE(DrawnMesh::Of(label->Behaviours()[0].get()));
    EXPECT_FALSE(DrawnMesh::Of(nullptr));

    // The starting node is part of the search and comes before its children, which is why all[0]
    // is the box and all[1] the statue.
    const std::vector<DrawnMesh> all = DrawnMesh::InChildren(*piece);
    ASSERT_EQ(all.size(), 2u) << "the inactive branch and the destroyed mesh are left out";
    EXPECT_EQ(&all[0].Renderer(), box);
    EXPECT_EQ(&all[1].GetNode(), statue);
    EXPECT_TRUE(all[0].DrawsSomething());
    // A model whose file failed to load is still listed; callers that need visible geometry have
    // to ask DrawsSomething as well.
    EXPECT_FALSE(all[1].DrawsSomething());
    EXPECT_FLOAT_EQ(all[0].DrawnAlpha(0.2f), 0.5f);
    box->seeThrough = true;
    // See-through multiplies the colour's own alpha by the given factor: 0.5 * 0.2 = 0.1. Before
    // the flag is set the factor is ignored.
    EXPECT_FLOAT_EQ(all[0].DrawnAlpha(0.2f), 0.1f);
    EXPECT_FALSE(all[0].CastsShadow());
    EXPECT_TRUE(all[1].CastsShadow());
}

// The demo block (wood 1 x 0.5 x 1 on the ground, a nose out to z 0.8, a marker out to x 0.8, a
// cone up to 1.1) stands at (10, 0, 0); a unit box of the same bounds beside it at (20, 0, 0).
TEST(DrawnMeshTest, ARigidModelIsMetByItsTrianglesAndAShapeByItsBox) {
    TempAssetDir assets;
    std::ifstream in(std::filesystem::path(COCOA_TEST_DATA) / "models" / "Demo.glb", std::ios::binary);
    assets.Write("Models/Test/Demo.glb",
                 {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    Scene scene;
    Node* block = scene.CreateNode("block");
    block->SetPosition({10, 0, 0});
    auto* model = block->AddComponent<ModelRenderer>();
    model->SetModel("Models/Test/Demo.glb");
    Node* shape = scene.CreateNode("shape");
    shape->SetPosition({20, 0, 0});
    auto* box = shape->AddComponent<MeshRenderer>();
    // Half of 1.3 either side of 0.15 gives -0.5..0.8 in x and z, and half of 1.1 around 0.55
    // gives 0..1.1 in y.
    box->Load({{"shape", "box"}, {"size", {1.3, 1.1, 1.3}}, {"offset", {0.15, 0.55, 0.15}}});

    struct Case {
        const char* what;
        glm::vec3 from, to;  ///< relative to each piece's node
        bool meetsModel;
        float modelT;  ///< where it meets the model (when it does), +-0.01
        float boxT;    ///< where it meets the box (negative: misses)
    };
    // Hits are fractions of the segment. In the first case y falls 4 m from 3: the block's top at
    // 0.5 is met at 2.5 / 4 = 0.625, the box's top at 1.1 already at 1.9 / 4 = 0.475.
    const Case cases[] = {
        {"down onto the block's top beside the cone",
         {-0.4f, 3, -0.4f},
         {-0.4f, -1, -0.4f},
         true,
         0.625f,
         0.475f},
        {"down through the empty corner of its box", {0.7f, 3, 0.7f}, {0.7f, -1, 0.7f}, false, 0, 0.475f},
        {"level into the block's west face", {-3, 0.25f, -0.3f}, {1, 0.25f, -0.3f}, true, 0.625f, 0.625f},
        {"stopping short of the block", {-3, 0.25f, -0.3f}, {-1, 0.25f, -0.3f}, false, 0, -1},
        {"passing above everything", {-3, 2, 0}, {3, 2, 0}, false, 0, -1},
    };
    for (const Case& c : cases) {
        const glm::vec3 atModel(10, 0, 0), atBox(20, 0, 0);
        const std::optional<float> m = DrawnMesh(*model).FirstHit(atModel + c.from, atModel + c.to);
        EXPECT_EQ(m.has_value(), c.meetsModel) << c.what;
        // EXPECT_EQ does not stop the test, so the optional is checked again before it is read.
        if (m && c.meetsModel) {
            EXPECT_NEAR(*m, c.modelT, 0.01f) << c.what;
        }
        const std::optional<float> b = DrawnMesh(*box).FirstHit(atBox + c.from, atBox + c.to);
        EXPECT_EQ(b.has_value(), c.boxT >= 0.0f) << c.what;
        if (b && c.boxT >= 0.0f) {
            EXPECT_NEAR(*b, c.boxT, 0.01f) << c.what;
        }
    }
}

}  // namespace
}  // namespace engine
