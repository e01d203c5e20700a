/*
 * Moves characters against walls, corners, triggers and filtered colliders and checks where they
 * stop. A test builds its own Scene, mostly with MakeCharacter and MakeWall, calls Move on the
 * CharacterMover and reads the node's position afterwards; several do so with no Step at all,
 * because Move shifts the node at once. Scene::Step comes in where motion is spread over frames or
 * trigger events are counted.
 */
#include "engine/physics/CharacterMover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/PhysicsTestKit.h"

namespace engine {
namespace {

using namespace physics_test;

constexpr float kTol = 1e-4f;

// The character's shape: a 1 x 1 box, or a circle of radius 0.5.
Node* MakeCharacter(Scene& scene, bool box, glm::vec3 at = glm::vec3(0.0f)) {
    // Both shapes reach 0.5 from their centre along x and z, so the same stopping positions hold
    // for either. The box is passed as not static because AddBox makes static ones by default.
    Node* n = box ? AddBox(scene, "player", at, glm::vec2(1.0f), false, false)
                  : AddCircle(scene, "player", at, 0.5f);
    n->AddComponent<CharacterMover>();
    return n;
}

// A wall whose west face is the plane x = 2, long along z.
Node* MakeWall(Scene& scene, const std::string& name = "wall") {
    // Centre 2.5 less half the width of 1 gives the face at 2. The length of 40 covers z from -20
    // to 20, so a slide in these tests stays alongside it.
    return AddBox(scene, name, glm::vec3(2.5f, 0.0f, 0.0f), glm::vec2(1.0f, 40.0f), false);
}

TEST(CharacterMoverTest, MovingDiagonallyIntoAWallEndsFlushHavingSlidAlongIt) {
    struct Case {
        const char* name;
        bool box;
        int calls;  // the same displacement split over this many Move calls
    };
    const std::vector<Case> cases{
        {"circle, one call", false, 1},
        {"circle, per frame", false, 60},
        {"box, one call", true, 1},
        {"box, per frame", true, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        MakeWall(scene);
        Node* player = MakeCharacter(scene, c.box);
        auto* mover = player->GetComponent<CharacterMover>();
        for (int i = 0; i < c.calls; ++i) {
            // Split over 60 calls, each asks for 0.05 along both axes. The character meets the
            // wall after about 30 of them, and the rest must still give their full z part, or z
            // would fall short of 3.
            mover->Move(glm::vec3(3.0f, 0.0f, 3.0f) / static_cast<float>(c.calls));
            scene.Step(kFrame);
        }
        EXPECT_NEAR(player->Position().x, 1.5f, kTol);  // half its width short of the wall
        EXPECT_NEAR(player->Position().z, 3.0f, kTol);  // the whole move along the wall
        EXPECT_TRUE(mover->WasBlocked());
    }
}

TEST(CharacterMoverTest, AMoveIntoAnInsideCornerStopsAtBothWalls) {
    Scene scene;
    MakeWall(scene);
    AddBox(scene, "north", glm::vec3(0.0f, 0.0f, 2.5f), glm::vec2(40.0f, 1.0f), false);  // face at z = 2
    Node* player = MakeCharacter(scene, false);
    // Sliding off one wall must not carry the circle through the other: the wish for (4, 5) is cut
    // on each axis to 2 - 0.5 = 1.5.
    player->GetComponent<CharacterMover>()->Move(glm::vec3(4.0f, 0.0f, 5.0f));
    EXPECT_NEAR(player->Position().x, 1.5f, kTol);
    EXPECT_NEAR(player->Position().z, 1.5f, kTol);
}

TEST(CharacterMoverTest, WhatDoesNotBlockLetsTheMoveThrough) {
    struct Case {
        const char* name;
        std::function<void(Scene&, Node& wall)> setup;
    };
    const std::vector<Case> cases{
        {"a trigger",
         [](Scene&, Node& wall) {
             wall.GetComponent<BoxCollider>()->isTrigger = true;
             wall.GetComponent<BoxCollider>()->Refresh();
         }},
        {"a layer that does not meet the player's",
         [](Scene& scene, Node& wall) {
             wall.layer = 9;
             World(scene).SetLayerCollision(9, 11, false);
         }},
        {"a wall below the player's height band",
         [](Scene&, Node& wall) {
             auto* box = wall.GetComponent<BoxCollider>();
             box->minY = -3.0f;
             box->maxY = -1.0f;
             box->Refresh();
         }},
        {"an inactive wall", [](Scene&, Node& wall) { wall.SetActive(false); }},
        {"a collider on the player's own child",
         [](Scene& scene, Node& wall) {
             // With the real wall off, the shield is the one solid left. It surrounds the player
             // from the start, so it would hold the player back if a mover collided with its own
             // children.
             wall.SetActive(false);
             Node* player = scene.Find("player");
             Node* shield = AddBox(scene, "shield", glm::vec3(0.0f), glm::vec2(3.0f), false, false, player);
             (void)shield;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Node* wall = MakeWall(scene);
        Node* player = MakeCharacter(scene, false);
        player->layer = 11;
        auto* circle = player->GetComponent<CircleCollider>();
        circle->minY = 0.0f;
        circle->maxY = 2.0f;
        circle->Refresh();
        c.setup(scene, *wall);
        player->GetComponent<CharacterMover>()->Move(glm::vec3(5.0f, 0.0f, 0.0f));
        EXPECT_NEAR(player->Position().x, 5.0f, kTol);
        EXPECT_FALSE(player->GetComponent<CharacterMover>()->WasBlocked());
    }
}

TEST(CharacterMoverTest, HeightIsKeptWhateverTheDisplacementSays) {
    Scene scene;
    Node* player = MakeCharacter(scene, false, glm::vec3(0.0f, 0.75f, 0.0f));
    player->GetComponent<CharacterMover>()->Move(glm::vec3(1.0f, 4.0f, -2.0f));
    EXPECT_EQ(player->Position(), glm::vec3(1.0f, 0.75f, -2.0f));
}

TEST(CharacterMoverTest, AMoverWithoutSolidCollidersMovesFreely) {
    Scene scene;
    MakeWall(scene);
    Node* ghost = AddCircle(scene, "ghost", glm::vec3(0.0f), 0.5f, true);
    auto* mover = ghost->AddComponent<CharacterMover>();
    mover->Move(glm::vec3(5.0f, 0.0f, 0.0f));
    EXPECT_NEAR(ghost->Position().x, 5.0f, kTol);
}

TEST(CharacterMoverTest, AWallMovedThisFrameBlocksWhereItNowIs) {
    Scene scene;
    Node* wall = MakeWall(scene);
    Node* player = MakeCharacter(scene, false);
    scene.Step(kFrame);
    // No Step follows this, so Move itself has to see the new place: the stop is 1 - 0.5 = 0.5,
    // where the old place would give 1.5.
    wall->SetPosition(glm::vec3(1.5f, 0.0f, 0.0f));  // west face now at x = 1
    player->GetComponent<CharacterMover>()->Move(glm::vec3(3.0f, 0.0f, 0.0f));
    EXPECT_NEAR(player->Position().x, 0.5f, kTol);
}

TEST(CharacterMoverTest, TheCharacterStillEntersTriggersItWalksInto) {
    Scene scene;
    MakeWall(scene);
    // Spans z from 2.5 to 3.5. The player slides along the wall and ends at z = 3, still inside,
    // so one enter is due.
    Node* pad = AddBox(scene, "pad", glm::vec3(1.0f, 0.0f, 3.0f), glm::vec2(1.0f), true);
    auto* census = pad->AddComponent<Census>();
    Node* player = MakeCharacter(scene, false);
    auto* mover = player->GetComponent<CharacterMover>();
    for (int i = 0; i < 30; ++i) {
        mover->Move(glm::vec3(0.1f, 0.0f, 0.1f));
        scene.Step(kFrame);
    }
    EXPECT_EQ(census->enters, 1);
    EXPECT_NEAR(player->Position().x, 1.5f, kTol);
}

TEST(CharacterMoverTest, TheSameMovesGiveTheSameBitsTwice) {
    auto run = []() {
        Scene scene;
        MakeWall(scene);
        AddBox(scene, "pillar", glm::vec3(0.3f, 0.0f, 1.7f), glm::vec2(0.6f), false);
        AddCircle(scene, "barrel", glm::vec3(-1.0f, 0.0f, 2.5f), 0.4f);
        Node* player = MakeCharacter(scene, false);
        auto* mover = player->GetComponent<CharacterMover>();
        std::vector<glm::vec3> path;
        for (int i = 0; i < 200; ++i) {
            const float t = static_cast<float>(i) * 0.05f;
            // Free of obstacles, x would swing out to about 4, since 0.2 / 0.05 = 4. That is well
            // past the stop at 1.5, so the path includes wall contact.
            mover->Move(glm::vec3(std::cos(t), 0.0f, std::sin(1.3f * t)) * 0.2f);
            scene.Step(kFrame);
            path.push_back(player->Position());
        }
        return path;
    };
    // Compares exact floats, so work ordered by addresses or state left from the first run could
    // show.
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace engine
