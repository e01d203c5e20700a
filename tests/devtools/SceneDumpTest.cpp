#include "devtools/SceneDump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/TempAssetDir.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ModelRenderer.h"
#include "engine/gfx/WorldText.h"
#include "engine/physics/BoxCollider.h"
#include "support/CocoaloopRun.h"

namespace devtools {
namespace {

using testing_support::DumpEntry;

/// The game's follow camera over a player at (0, 0, -21) on a 540x960 screen.
class SceneDumpTest : public ::testing::Test {
protected:
    SceneDumpTest() {
        engine::Node* eye = scene.CreateNode("Camera");
        eye->SetPosition({0, 11, -30});
        eye->LookAt({0, 0, -21});
        camera = eye->AddComponent<engine::Camera>();
    }
    engine::Node* Label(const std::string& name, glm::vec3 at, const std::string& text) {
        engine::Node* n = scene.CreateNode(name);
        n->SetPosition(at);
        n->AddComponent<engine::WorldText>()->Load({{"text", text}, {"size", 0.6}});
        return n;
    }
    engine::MeshRenderer* Box(engine::Node* n, glm::vec3 size) {
        auto* mesh = n->AddComponent<engine::MeshRenderer>();
        mesh->Load({{"shape", "box"}, {"size", {size.x, size.y, size.z}}, {"offset", {0, size.y / 2, 0}}});
        return mesh;
    }
    /// The test model (a block 1.3 wide, 1.1 high and 1.3 deep standing on its node) scaled
    /// by `scale`, from a file in the test's own assets.
    engine::ModelRenderer* Model(engine::Node* n, glm::vec3 scale, const std::string& file = "Demo.glb") {
        auto* model = n->AddComponent<engine::ModelRenderer>();
        model->scale = scale;
        model->SetModel("Models/Test/" + file);
        return model;
    }
    nlohmann::json Dump() { return SceneDump::Nodes(scene, {540, 960}); }

    engine::Scene scene;
    engine::Camera* camera = nullptr;
};

TEST_F(SceneDumpTest, AWorldLabelIsGivenItsRectOnScreenAndWhetherItIsDrawn) {
    Label("InView", {0, 0, -21}, "Price");
    Label("Behind", {0, 20, -40}, "Gone");  // above and behind the camera
    Label("Blank", {0, 0, -21}, "");
    const nlohmann::json dump = Dump();
    const auto seen = DumpEntry(dump, "InView");
    ASSERT_TRUE(seen && seen->contains("label"));
    const nlohmann::json& label = (*seen)["label"];
    EXPECT_TRUE(label["shown"].get<bool>());
    const float x = label["rect"][0], y = label["rect"][1], w = label["rect"][2], h = label["rect"][3];
    // Centred on its node, which the camera looks at: the middle of the screen.
    EXPECT_NEAR(x + w / 2, 270.0f, 2.0f);
    EXPECT_NEAR(y + h / 2, 480.0f, 4.0f);
    EXPECT_GT(w, h);
    EXPECT_GT(label["px"].get<float>(), 10.0f);
    EXPECT_FALSE(DumpEntry(dump, "Behind").value()["label"]["shown"].get<bool>());
    EXPECT_FALSE(DumpEntry(dump, "Blank").value()["label"]["shown"].get<bool>());
}

TEST_F(SceneDumpTest, AColliderIsGivenItsGroundOutlineInTheWorld) {
    engine::Node* pad = scene.CreateNode("Pad");
    pad->SetPosition({5, 0, -20});
    pad->SetEulerAngles({0, 90, 0});
    auto* box = pad->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {2.0f, 1.0f, 1.0f};
    const auto entry = DumpEntry(Dump(), "Pad");
    ASSERT_TRUE(entry && entry->contains("collider"));
    const nlohmann::json& collider = (*entry)["collider"];
    EXPECT_TRUE(collider["trigger"].get<bool>());
    // Turned a quarter round: 2 long along world z, 1 along x.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const auto& c : collider["corners"]) {
        minX = std::min(minX, c[0].get<float>());
        maxX = std::max(maxX, c[0].get<float>());
        minZ = std::min(minZ, c[1].get<float>());
        maxZ = std::max(maxZ, c[1].get<float>());
    }
    EXPECT_NEAR(maxX - minX, 1.0f, 1e-4f);
    EXPECT_NEAR(maxZ - minZ, 2.0f, 1e-4f);
    EXPECT_NEAR((minX + maxX) / 2, 5.0f, 1e-4f);
    EXPECT_NEAR((minZ + maxZ) / 2, -20.0f, 1e-4f);
    EXPECT_EQ((*entry)["behaviours"].size(), 1u);
}

TEST_F(SceneDumpTest, WhatStandsBetweenTheCameraAndThePlayerIsListedWithItsAlpha) {
    engine::Node* player = scene.CreateNode("Char");
    player->tag = "Player";
    player->layer = 11;
    player->SetPosition({0, 0, -21});
    Box(player, {0.6f, 1.6f, 0.6f});
    engine::Node* wall = scene.CreateNode("Wall");
    wall->SetPosition({0, 0, -24});
    engine::MeshRenderer* wallMesh = Box(wall, {4.0f, 4.0f, 0.5f});
    engine::Node* aside = scene.CreateNode("Aside");
    aside->SetPosition({8, 0, -24});
    Box(aside, {1.0f, 4.0f, 1.0f});
    engine::Node* beyond = scene.CreateNode("Beyond");
    beyond->SetPosition({0, 0, -17});
    Box(beyond, {4.0f, 4.0f, 0.5f});

    auto covered = DumpEntry(Dump(), "Char");
    ASSERT_TRUE(covered && covered->contains("coveredBy"));
    ASSERT_EQ((*covered)["coveredBy"].size(), 1u) << covered->dump();
    EXPECT_EQ((*covered)["coveredBy"][0]["path"], "Wall");
    EXPECT_FLOAT_EQ((*covered)["coveredBy"][0]["alpha"].get<float>(), 1.0f);
    EXPECT_NEAR((*covered)["screen"][0].get<float>(), 270.0f, 2.0f);

    wallMesh->SetAlpha(0.25f);
    covered = DumpEntry(Dump(), "Char");
    EXPECT_FLOAT_EQ((*covered)["coveredBy"][0]["alpha"].get<float>(), 0.25f);
}

// Prefabs show models where they showed unit shapes: the player's body and what stands in front
// of it count the same whichever renderer draws them.
TEST_F(SceneDumpTest, ModelsAreThePlayersBodyAndCoverItAsMeshesDo) {
    engine::TempAssetDir assets;
    std::ifstream in(std::filesystem::path(COCOA_TEST_DATA) / "models" / "Demo.glb", std::ios::binary);
    assets.Write("Models/Test/Demo.glb",
                 {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    engine::Node* player = scene.CreateNode("Char");
    player->tag = "Player";
    player->layer = 11;
    player->SetPosition({0, 0, -21});
    Model(player, {0.5f, 1.5f, 0.5f});
    engine::Node* tree = scene.CreateNode("Tree");
    tree->SetPosition({0, 0, -24});
    engine::ModelRenderer* crown = Model(tree, {4.0f, 6.0f, 0.5f});
    engine::Node* aside = scene.CreateNode("Aside");
    aside->SetPosition({8, 0, -24});
    Model(aside, {1.0f, 4.0f, 1.0f});
    // A model whose file is missing draws nothing: it is no part of the body's box.
    engine::Node* lost = player->CreateChild("Hat");
    lost->SetLocalPosition({0, 5, 0});
    Model(lost, glm::vec3(1.0f), "Missing.glb");

    auto covered = DumpEntry(Dump(), "Char");
    ASSERT_TRUE(covered && covered->contains("coveredBy"));
    ASSERT_EQ((*covered)["coveredBy"].size(), 1u) << covered->dump();
    EXPECT_EQ((*covered)["coveredBy"][0]["path"], "Tree");
    EXPECT_FLOAT_EQ((*covered)["coveredBy"][0]["alpha"].get<float>(), 1.0f);
    // The body's middle on screen: the block runs -0.5..0.8 along x and z, 0..1.1 up.
    const glm::vec3 middle = camera->WorldToScreen({0.075f, 0.825f, -20.925f}, {540, 960});
    EXPECT_NEAR((*covered)["screen"][0].get<float>(), middle.x, 1.0f);
    EXPECT_NEAR((*covered)["screen"][1].get<float>(), middle.y, 1.0f);

    // A camera that keeps the player in sight draws the crown see-through, and says so.
    camera->keepInSight = engine::Handle<engine::Node>(player);
    const nlohmann::json dump = Dump();
    covered = DumpEntry(dump, "Char");
    EXPECT_NEAR((*covered)["coveredBy"][0]["alpha"].get<float>(), camera->seeThroughAlpha, 1e-5f);
    EXPECT_TRUE(DumpEntry(dump, "Tree").value().value("seeThrough", false));
    EXPECT_FALSE(DumpEntry(dump, "Aside").value().value("seeThrough", false));
    EXPECT_TRUE(crown->seeThrough);
    // Faded on top of that by its own fade.
    crown->SetAlpha(0.5f);
    covered = DumpEntry(Dump(), "Char");
    EXPECT_NEAR((*covered)["coveredBy"][0]["alpha"].get<float>(), 0.5f * camera->seeThroughAlpha, 1e-5f);
}

}  // namespace
}  // namespace devtools
