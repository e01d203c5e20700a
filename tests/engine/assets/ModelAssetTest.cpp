#include "engine/assets/ModelAsset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "TempAssetDir.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::string Fixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(COCOA_TEST_DATA) / "models" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The demo block: wood 1 x 0.5 x 1 on the ground, a red nose at +z, a blue marker at +x, a
// green cone on top; made in Blender (+Z up, -Y front) and exported to glTF's +Y up, +Z front.
TEST(ModelAssetTest, TheDemoBlockStandsUpAndFacesPlusZ) {
    const auto model = ModelAsset::FromGlb(Fixture("Demo.glb"));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->meshes.size(), 1u);
    EXPECT_EQ(model->meshes[0].nodeName, "Demo");
    ExpectNear(model->boundsMin, {-0.5f, 0.0f, -0.5f});
    ExpectNear(model->boundsMax, {0.8f, 1.1f, 0.8f});
    EXPECT_TRUE(model->HasPiece("Demo"));
    EXPECT_FALSE(model->HasPiece("Other"));
}

// The file holds linear colours, as Blender writes them; loading turns them back into the
// palette's sRGB bytes, the "#hex" a prefab would give a primitive of the same paint.
TEST(ModelAssetTest, VertexColoursComeBackAsThePalettesSrgbBytes) {
    const auto model = ModelAsset::FromGlb(Fixture("Demo.glb"));
    ASSERT_NE(model, nullptr);
    std::set<std::array<int, 3>> colours;
    for (const ModelVertex& v : model->meshes[0].vertices)
        colours.insert({v.color[0], v.color[1], v.color[2]});
    // wood #b07a4a, red #e0473c, blue #3f7fd9, leaf #4f9a3c
    const std::array<std::array<int, 3>, 4> palette = {
        {{0xb0, 0x7a, 0x4a}, {0xe0, 0x47, 0x3c}, {0x3f, 0x7f, 0xd9}, {0x4f, 0x9a, 0x3c}}};
    EXPECT_EQ(colours.size(), palette.size());
    for (const auto& want : palette) {
        const bool found = std::any_of(colours.begin(), colours.end(), [&](const std::array<int, 3>& c) {
            return std::abs(c[0] - want[0]) <= 1 && std::abs(c[1] - want[1]) <= 1 &&
                   std::abs(c[2] - want[2]) <= 1;
        });
        EXPECT_TRUE(found) << want[0] << "," << want[1] << "," << want[2];
    }
}

TEST(ModelAssetTest, TrianglesKeepTheirCountAndEveryIndexPointsAtAVertex) {
    const auto model = ModelAsset::FromGlb(Fixture("Demo.glb"));
    ASSERT_NE(model, nullptr);
    const ModelMesh& mesh = model->meshes[0];
    // Three boxes of 12 triangles and a cone of 8 sides (8 round it, 6 in its base).
    EXPECT_EQ(model->TriangleCount(), 50u);
    ASSERT_FALSE(mesh.levels.empty());
    EXPECT_EQ(mesh.levels[0].firstIndex, 0u);
    EXPECT_EQ(mesh.levels[0].indexCount, 150u);
    for (uint32_t i : mesh.indices) EXPECT_LT(i, mesh.vertices.size());
    for (const ModelVertex& v : mesh.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
}

TEST(ModelAssetTest, ADenseSkinnedMeshGetsACoarserLevelWithFewerTrianglesAndALargerError) {
    const auto model = ModelAsset::FromGlb(Fixture("Blob.glb"));
    ASSERT_NE(model, nullptr);
    const ModelMesh& mesh = model->meshes[0];
    ASSERT_EQ(mesh.skin, 0);
    ASSERT_GE(mesh.levels.size(), 2u);
    for (size_t i = 1; i < mesh.levels.size(); ++i) {
        const ModelLevel& level = mesh.levels[i];
        EXPECT_LE(mesh.TriangleCount(i), mesh.TriangleCount(i - 1) * 8 / 10) << i;
        EXPECT_GT(mesh.TriangleCount(i), 0u) << i;
        EXPECT_GT(level.error, mesh.levels[i - 1].error) << i;
        EXPECT_LT(level.error, 0.2f) << i;  // of a ball 1 m across
        ASSERT_LE(size_t{level.firstIndex} + level.indexCount, mesh.indices.size());
        // Faces stay flat and keep the paint of the corners they came from.
        for (uint32_t k = level.firstIndex; k < level.firstIndex + level.indexCount; ++k) {
            ASSERT_LT(mesh.indices[k], mesh.vertices.size());
            const ModelVertex& v = mesh.vertices[mesh.indices[k]];
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
            EXPECT_TRUE(v.color[1] > v.color[0] || v.color[0] > v.color[2]);            // leaf or bark
            EXPECT_EQ(v.weights[0] + v.weights[1] + v.weights[2] + v.weights[3], 255);  // and its skin
        }
    }
    // A small mesh is drawn whole at any size.
    EXPECT_EQ(ModelAsset::FromGlb(Fixture("Demo.glb"))->meshes[0].levels.size(), 1u);
}

TEST(ModelAssetTest, TheLevelForAScreenSizeIsTheCoarsestWithinTheTolerance) {
    const auto model = ModelAsset::FromGlb(Fixture("Blob.glb"));
    ASSERT_NE(model, nullptr);
    const ModelMesh& mesh = model->meshes[0];
    ASSERT_GE(mesh.levels.size(), 2u);
    EXPECT_EQ(mesh.LevelForScreenSize(1000.0f, 0.25f), 0u);  // a metre over the whole screen
    EXPECT_EQ(mesh.LevelForScreenSize(0.01f, 0.25f), mesh.levels.size() - 1);
    const float justLevel1 = 0.25f / mesh.levels[1].error;
    EXPECT_EQ(mesh.LevelForScreenSize(justLevel1 * 0.99f, 0.25f), 1u);
    EXPECT_EQ(mesh.LevelForScreenSize(justLevel1 * 1.01f, 0.25f), 0u);
}

TEST(ModelAssetTest, ASkinNamesItsJointsAndWeighsEveryVertexToAWhole) {
    const auto model = ModelAsset::FromGlb(Fixture("Rig.glb"));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->skins.size(), 1u);
    const ModelSkin& skin = model->skins[0];
    ASSERT_EQ(skin.jointNames, (std::vector<std::string>{"Root", "Tip"}));
    // The tip's joint sits 1 m up: its inverse bind matrix takes that point to its origin.
    const glm::vec3 tipOrigin(skin.inverseBind[1] * glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    ExpectNear(tipOrigin, glm::vec3(0.0f));
    ASSERT_EQ(model->meshes.size(), 1u);
    const ModelMesh& column = model->meshes[0];
    EXPECT_EQ(column.skin, 0);
    EXPECT_EQ(column.transform, glm::mat4(1.0f));
    for (const ModelVertex& v : column.vertices) {
        EXPECT_EQ(v.weights[0] + v.weights[1] + v.weights[2] + v.weights[3], 255);
        // Vertices at the top follow the tip alone, at the bottom the root alone.
        const int tipWeight = v.joints[0] == 1 ? v.weights[0] : v.joints[1] == 1 ? v.weights[1] : 0;
        const int expected = v.position.y > 1.5f ? 255 : v.position.y < 0.5f ? 0 : 128;
        EXPECT_NEAR(tipWeight, expected, 1) << v.position.y;
    }
}

TEST(ModelAssetTest, DamagedFilesAreRefusedWithAReason) {
    const std::string good = Fixture("Demo.glb");
    ASSERT_GT(good.size(), 100u);
    std::string flippedJson = good;
    flippedJson[30] = '\x01';  // inside the JSON chunk
    std::string hugeCount = good;
    if (const size_t at = hugeCount.find("\"count\":104"); at != std::string::npos)
        hugeCount.replace(at, 11, "\"count\":999");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "not a model at all"},
        {"header only", good.substr(0, 12)},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"JSON damaged", flippedJson},
        {"counts past the buffer", hugeCount},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(ModelAsset::FromGlb(c.bytes, &why), nullptr) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

TEST(ModelAssetTest, AMissingOrDamagedModelIsLoggedOnceByPath) {
    TempAssetDir assets;
    assets.Write("Models/Garden/Broken.glb", "garbage");
    for (const char* path : {"Models/Garden/Broken.glb", "Models/Garden/Missing.glb"}) {
        Log::Ring().Clear();
        EXPECT_EQ(Resources::LoadModel(path), nullptr);
        EXPECT_TRUE(Log::Ring().Contains(path)) << path;
        Log::Ring().Clear();
        EXPECT_EQ(Resources::LoadModel(path), nullptr);
        EXPECT_FALSE(Log::Ring().Contains(path)) << path;
    }
}

TEST(ModelAssetTest, AModelIsLoadedOncePerPath) {
    TempAssetDir assets;
    assets.Write("Models/Test/Demo.glb", Fixture("Demo.glb"));
    const auto first = Resources::LoadModel("Models/Test/Demo.glb");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Resources::LoadModel("Models/Test/Demo.glb"), first);
}

}  // namespace
}  // namespace engine
