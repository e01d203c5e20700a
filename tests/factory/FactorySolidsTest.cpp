// Belts, machines and tables stop the player, and only the player: workers, customers and the
// riding items meet none of them, and the navmesh that workers and the player's own walks
// follow keeps off them, from the moment the factory opens.
#include <gtest/gtest.h>

#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "factory/ChocolateControl.h"
#include "framework/Contact.h"
#include "garden/GardenMgr.h"
#include "support/JoystickSend.h"
#include "support/WholeGame.h"

namespace {

// Line 1's belt runs north at x 14.8 from z -21.5 to its table at (15.45, -15.4).
constexpr float BeltX = 14.8f;

class FactorySolidsTest : public WholeGame {
protected:
    void Open(int gardenLevel) {
        store.SetInt("GARDENLV0", gardenLevel);
        store.SetInt("FACTORYLV0", 1);
        store.SetInt("ISLOCK10", 0);
        Boot();
        StepFrames(10);
    }
    /// Holds the joystick towards (dx, dy) pixels (dy up) for `frames`, then lets go.
    void Push(float dx, float dy, int frames) {
        SendJoystick(SendType::CtrlDown, {200.0f, 600.0f});
        SendJoystick(SendType::CtrlDrag, {200.0f + dx, 600.0f - dy});
        StepFrames(frames);
        SendJoystick(SendType::CtrlUp, {200.0f + dx, 600.0f - dy});
        StepFrames(1);
    }
    glm::vec3 Player() const { return PlayerMgr::Instance().Player->Position(); }
    /// Whether the navmesh has floor within 0.1 of ground point (x, z).
    bool Walkable(float x, float z) const {
        glm::vec3 out;
        return scene->GetOrAddSystem<engine::NavMeshWorld>().NearestPoint({x, 0, z}, 0.1f, out);
    }
};

TEST_F(FactorySolidsTest, ThePlayerWalksIntoABeltAndATableAndStopsAtThem) {
    Open(1);
    PlayerMgr::Instance().Player->SetPosition({BeltX - 1.3f, 0, -19.5f});
    StepFrames(2);
    Push(60, 0, 60);  // a second eastwards, straight at the belt
    EXPECT_LT(Player().x, BeltX - 0.6f) << "stopped at the belt's side";
    EXPECT_NEAR(Player().z, -19.5f, 0.2f);

    PlayerMgr::Instance().Player->SetPosition({15.95f, 0, -17.4f});
    StepFrames(2);
    Push(0, 60, 60);  // northwards, into the table from its mat
    EXPECT_LT(Player().z, -15.4f - 0.6f) << "stopped at the table's front";
}

TEST_F(FactorySolidsTest, OnlyThePlayerMeetsThem) {
    Open(1);
    const auto& physics = scene->GetOrAddSystem<engine::PhysicsWorld>();
    EXPECT_TRUE(physics.GetLayerCollision(Contact::PlayerOnlyLayer, Contact::PlayerLayer));
    for (int other : {0, Contact::WorkerLayer, Contact::CustomerLayer, ChocolateControl::ItemLayer,
                      ChocolateControl::ZoneLayer, Contact::PlayerOnlyLayer})
        EXPECT_FALSE(physics.GetLayerCollision(Contact::PlayerOnlyLayer, other)) << other;
}

TEST_F(FactorySolidsTest, TheNavmeshKeepsOffTheBeltsOnceTheFactoryOpens) {
    Open(0);
    EXPECT_TRUE(Walkable(BeltX, -19.5f)) << "a shut factory is not there yet";
    GardenMgr::Instance().GardenLv(1);  // the first tree bought opens it
    EXPECT_FALSE(Walkable(BeltX, -19.5f)) << "the belt";
    EXPECT_FALSE(Walkable(15.45f, -15.4f)) << "the table";
    EXPECT_TRUE(Walkable(BeltX - 1.3f, -19.5f)) << "the floor beside the belt";
    EXPECT_TRUE(Walkable(15.95f, -16.75f)) << "the table's pick-up mat";
}

}  // namespace
