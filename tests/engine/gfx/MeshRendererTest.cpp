/*
 * Tests how mesh, lighting and text components read their prefab JSON. Components are made through
 * the registry or added to a bare node and loaded directly, and then their public fields are
 * compared with the JSON, including values that are unknown or out of range.
 */
#include "engine/gfx/MeshRenderer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "engine/gfx/SceneLighting.h"
#include "engine/gfx/WorldText.h"

namespace engine {
namespace {

TEST(MeshRendererTest, LoadsShapeParametersColourAndPlacementFromAPrefab) {
    Node node("n");
    // The registry returns a general component, so the cast also proves that the name is
    // registered for this very type.
    auto* r = dynamic_cast<MeshRenderer*>(ComponentRegistry::Instance().Create(
        "MeshRenderer", node,
        nlohmann::json::parse(R"({"shape": "cylinder", "radius": 0.3, "height": 2, "color": "#ff000080",
                                  "offset": [0, 1, 0], "scale": 2, "castShadow": true})")));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mesh.shape, MeshShape::Cylinder);
    EXPECT_FLOAT_EQ(r->mesh.radius, 0.3f);
    EXPECT_FLOAT_EQ(r->mesh.height, 2.0f);
    EXPECT_EQ(r->mesh.size, glm::vec3(0.0f));  // unused by cylinders
    // The last two hex digits are the alpha: 0x80 is 128 of 255, about 0.502. Being below one, it
    // also makes the renderer transparent.
    EXPECT_NEAR(r->color.w, 128.0f / 255.0f, 1e-6f);
    EXPECT_TRUE(r->IsTransparent());
    EXPECT_TRUE(r->castShadow);
    EXPECT_EQ(r->scale, glm::vec3(2.0f));
    // The offset is not multiplied by the scale: it stays 1, not 2.
    EXPECT_FLOAT_EQ(r->LocalMeshMatrix()[3].y, 1.0f);
}

TEST(MeshRendererTest, UnknownShapeFallsBackToABox) {
    Node node("n");
    MeshRenderer* r = node.AddComponent<MeshRenderer>();
    r->Load(nlohmann::json::parse(R"({"shape": "teapot"})"));
    EXPECT_EQ(r->mesh.shape, MeshShape::Box);
    EXPECT_FALSE(r->IsTransparent());
}

// The loaded value is held within 1..16, so a negative or tiny number ends at 1 and a huge one at
// 16.
TEST(MeshRendererTest, DetailToleranceOnlyLoosensAndStaysWithinItsCap) {
    const struct {
        const char* json;
        float tolerance;
    } cases[] = {
        {R"({})", 1.0f},                        // still scenery: the frame's own tolerance
        {R"({"detailTolerance": 6})", 6.0f},    // a crowd's body part
        {R"({"detailTolerance": 0.2})", 1.0f},  // never finer than the frame asks
        {R"({"detailTolerance": -3})", 1.0f},
        {R"({"detailTolerance": 1e9})", 16.0f},  // capped: every round part at its coarsest
    };
    for (const auto& c : cases) {
        Node node("n");
        MeshRenderer* r = node.AddComponent<MeshRenderer>();
        r->Load(nlohmann::json::parse(c.json));
        EXPECT_FLOAT_EQ(r->detailTolerance, c.tolerance) << c.json;
    }
}

TEST(MeshRendererTest, LightingAndWorldTextAreRegisteredForPrefabs) {
    Node node("n");
    auto* l = dynamic_cast<SceneLighting*>(ComponentRegistry::Instance().Create(
        "SceneLighting", node, nlohmann::json::parse(R"({"sunDirection": [0, 0, 0], "shadowOpacity": 4})")));
    ASSERT_NE(l, nullptr);
    EXPECT_NE(l->settings.sunDirection, glm::vec3(0.0f));  // a zero direction is refused
    // The opacity of 4 is clamped to 1 instead of being refused like the zero direction.
    EXPECT_FLOAT_EQ(l->settings.shadowOpacity, 1.0f);
    auto* t = dynamic_cast<WorldText*>(ComponentRegistry::Instance().Create(
        "WorldText", node, nlohmann::json::parse(R"({"text": "$25", "size": 1.5, "billboard": false})")));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, "$25");
    EXPECT_FALSE(t->billboard);
}

}  // namespace
}  // namespace engine
