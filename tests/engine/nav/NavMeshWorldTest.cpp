/*
 * Bakes navigation meshes from small scenes and checks what ends up walkable. In most cases a
 * NavTestScene supplies a 20 x 20 floor, obstacles are placed, Bake turns the active surfaces and
 * obstacles into a mesh, and NearestPoint or PathExists then probes it. The scene has to be
 * complete before Bake, because the probes see the baked result. Tests that check log text clear
 * the shared ring just before the call that should write to it. One test builds components from
 * JSON through the registry and needs no mesh.
 */
#include "engine/nav/NavMeshWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "tests/engine/nav/NavTestScene.h"

namespace engine {
namespace {

using navtest::NavTestScene;

TEST(NavMeshWorldTest, BakeLogsPolygonCountAndTime) {
    NavTestScene t;
    t.AddBox({0, 0, 0}, {4, 2, 4});
    // The ring outlives a single test, so a line left by an earlier bake could satisfy the checks
    // below if it were not cleared.
    Log::Ring().Clear();
    ASSERT_TRUE(t.World().Bake(t.scene));
    EXPECT_GT(t.World().PolyCount(), 0);
    // Building the text from PolyCount() ties the logged number to the mesh itself. The time
    // differs from run to run, so just its unit is checked.
    EXPECT_TRUE(Log::Ring().Contains(fmt::format("navmesh baked: {} polys in", t.World().PolyCount())));
    EXPECT_TRUE(Log::Ring().Contains(" ms"));
}

struct PointCase {
    const char* what;
    glm::vec3 point;
    bool onMesh;
};

TEST(NavMeshWorldTest, ObstaclesAndEdgesAreCutOutByTheAgentRadius) {
    NavTestScene t;
    t.AddBox({0, 0, 0}, {4, 2, 4});
    t.AddCircle({6, 0, 6}, 1.0f);
    ASSERT_TRUE(t.World().Bake(t.scene));
    // The box ends at x = 2, so 2.1 lies outside it but within the agent's margin, while 2.8 is
    // 0.8 clear. The circle ends at z = 7, which puts 7.8 equally clear. The floor ends at x = 10,
    // and 9.95 falls in the margin along its edge.
    const std::vector<PointCase> cases = {
        {"open floor", {-6, 0, -6}, true},
        {"inside the box", {0, 0, 0}, false},
        {"touching the box side", {2.1f, 0, 0}, false},
        {"clear of the box by more than the radius", {2.8f, 0, 0}, true},
        {"inside the circle", {6, 0, 6}, false},
        {"next to the circle, clear of its radius", {6, 0, 7.8f}, true},
        {"beyond the floor's edge", {10.5f, 0, 0}, false},
        {"right at the floor's edge", {9.95f, 0, 0}, false},
    };
    for (const auto& c : cases) {
        glm::vec3 out;
        // A reach of 0.01 turns the nearest-point search into an on-mesh test; a longer one could
        // find mesh beside a cut-out point and report success.
        const bool found = t.World().NearestPoint(c.point, 0.01f, out);
        EXPECT_EQ(found, c.onMesh) << c.what;
    }
}

TEST(NavMeshWorldTest, ObstacleHighAboveTheFloorDoesNotCutIt) {
    NavTestScene t;
    // The outline covers the probed origin, so height alone keeps this box from cutting the floor.
    t.AddBox({0, 5, 0}, {4, 1, 4});
    ASSERT_TRUE(t.World().Bake(t.scene));
    glm::vec3 out;
    EXPECT_TRUE(t.World().NearestPoint({0, 0, 0}, 0.01f, out));
}

TEST(NavMeshWorldTest, InactiveSurfacesAndObstaclesAreLeftOut) {
    NavTestScene t;
    NavObstacle* box = t.AddBox({0, 0, 0}, {4, 2, 4});
    // Both ways of being inactive are covered: the box through its node, the far surface through
    // the component.
    box->GetNode()->SetActive(false);
    Node* far = t.scene.CreateNode("FarFloor");
    // The far floor would span x 35 to 45 and the main one ends at 10, so mesh at x = 40 could
    // come from nowhere else.
    far->SetPosition({40, 0, 0});
    auto* farSurface = far->AddComponent<NavSurface>();
    farSurface->size = {10, 0, 10};
    farSurface->SetEnabled(false);
    ASSERT_TRUE(t.World().Bake(t.scene));
    glm::vec3 out;
    EXPECT_TRUE(t.World().NearestPoint({0, 0, 0}, 0.01f, out));
    EXPECT_FALSE(t.World().NearestPoint({40, 0, 0}, 0.01f, out));
}

TEST(NavMeshWorldTest, BakeWithoutSurfacesFailsAndLeavesNoMesh) {
    // A bare Scene is used because NavTestScene adds a floor in its constructor.
    Scene scene;
    auto& world = scene.GetOrAddSystem<NavMeshWorld>();
    Log::Ring().Clear();
    EXPECT_FALSE(world.Bake(scene));
    EXPECT_FALSE(world.IsBaked());
    EXPECT_TRUE(Log::Ring().Contains("no active NavSurface"));
}

TEST(NavMeshWorldTest, SurfaceFullyCoveredByAnObstacleGivesNoMesh) {
    NavTestScene t;
    // The 30 x 30 box overhangs the 20 x 20 floor on all sides. A bake with nothing left to walk
    // on fails just like one without surfaces.
    t.AddBox({0, 0, 0}, {30, 2, 30});
    EXPECT_FALSE(t.World().Bake(t.scene));
    EXPECT_FALSE(t.World().IsBaked());
}

TEST(NavMeshWorldTest, RotatedAndScaledSurfaceFollowsItsNode) {
    Scene scene;
    Node* n = scene.CreateNode("Floor");
    n->SetPosition({100, 0, 0});
    n->SetEulerAngles({0, 90, 0});
    n->SetLocalScale({2, 1, 2});
    n->AddComponent<NavSurface>()->size = {10, 0, 2};  // 20 x 4 before the turn, 4 x 20 after
    auto& world = scene.GetOrAddSystem<NavMeshWorld>();
    ASSERT_TRUE(world.Bake(scene));
    glm::vec3 out;
    // The turned floor spans x 98 to 102 and z -10 to 10. Without the scale it would end at z = 5
    // and miss this point; without the turn it would reach x = 110 and wrongly hold the next one.
    EXPECT_TRUE(world.NearestPoint({100, 0, 8}, 0.01f, out));
    EXPECT_FALSE(world.NearestPoint({108, 0, 0}, 0.01f, out));
}

TEST(NavMeshWorldTest, PrefabParametersLoad) {
    Scene scene;
    Node* n = scene.CreateNode("Thing");
    auto& reg = ComponentRegistry::Instance();
    auto* surface = dynamic_cast<NavSurface*>(
        reg.Create("NavSurface", *n, nlohmann::json::parse(R"({"center": [1, 0, 2], "size": [8, 0.5, 6]})")));
    auto* circle = dynamic_cast<NavObstacle*>(
        reg.Create("NavObstacle", *n,
                   nlohmann::json::parse(R"({"shape": "circle", "radius": 1.5, "size": [0, 3, 0]})")));
    Log::Ring().Clear();
    auto* odd = dynamic_cast<NavObstacle*>(
        reg.Create("NavObstacle", *n, nlohmann::json::parse(R"({"shape": "star"})")));
    auto* agent = dynamic_cast<NavAgent*>(
        reg.Create("NavAgent", *n,
                   nlohmann::json::parse(R"({"speed": 5.6, "acceleration": 30, "stoppingDistance": 0.5})")));
    // A cast yields null if the registry made a different type, so this must stop the test before
    // the fields are read.
    ASSERT_TRUE(surface && circle && odd && agent);
    EXPECT_EQ(surface->center, glm::vec3(1, 0, 2));
    EXPECT_EQ(surface->size, glm::vec3(8, 0.5f, 6));
    EXPECT_EQ(circle->shape, NavObstacleShape::Circle);
    EXPECT_FLOAT_EQ(circle->radius, 1.5f);
    EXPECT_FLOAT_EQ(circle->size.y, 3.0f);
    // An unknown shape name still gives a usable component: it stays a box and the name is logged.
    EXPECT_EQ(odd->shape, NavObstacleShape::Box);
    EXPECT_TRUE(Log::Ring().Contains("unknown shape \"star\""));
    EXPECT_FLOAT_EQ(agent->speed, 5.6f);
    EXPECT_FLOAT_EQ(agent->acceleration, 30.0f);
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 0.5f);
    EXPECT_FLOAT_EQ(agent->radius, 0.4f);  // default kept
}

// A ring of wall round the middle: the floor inside is on the mesh but cannot be walked to.
TEST(NavMeshWorldTest, APathExistsOnlyToPointsAWalkerCanReach) {
    // The walls overlap at the corners, for example in x 2.7 to 3 and z 2.7 to 3, so the ring has
    // no gap.
    NavTestScene t;
    t.AddBox({0, 0, 3}, {6, 2, 0.6f});
    t.AddBox({0, 0, -3}, {6, 2, 0.6f});
    t.AddBox({3, 0, 0}, {0.6f, 2, 6});
    t.AddBox({-3, 0, 0}, {0.6f, 2, 6});
    t.AddBox({6, 0, -6}, {2, 2, 2});
    ASSERT_TRUE(t.World().Bake(t.scene));
    struct Case {
        const char* what;
        glm::vec3 to;
        bool reachable;
    };
    const std::vector<Case> cases = {
        {"open floor across the field", {7, 0, 7}, true},
        {"round the far side of the walled yard", {0, 0, 8}, true},
        {"inside the walled yard", {0, 0, 0}, false},
        {"inside a solid block", {6, 0, -6}, false},
        {"beyond the floor's edge", {12, 0, 0}, false},
    };
    // The targets off the mesh lie farther than 0.3 from it: the block's centre is 1 from its
    // sides and x = 12 is 2 past the floor. The yard's centre is on the mesh, so there it is the
    // missing connection that decides.
    for (const auto& c : cases)
        EXPECT_EQ(t.World().PathExists({-7, 0, -7}, c.to, 0.3f), c.reachable) << c.what;
}

TEST(NavMeshWorldTest, NoPathIsKnownBeforeABake) {
    NavTestScene t;
    // Both points lie on the floor, so the answer is false purely because nothing has been baked.
    EXPECT_FALSE(t.World().PathExists({0, 0, 0}, {1, 0, 1}, 0.3f));
}

}  // namespace
}  // namespace engine
