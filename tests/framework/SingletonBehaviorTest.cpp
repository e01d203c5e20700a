/*
 * Checks that a singleton component is found when the scene already has one, is created when it
 * has none, and stays the only one. Each test builds its own scene, and Instance works on the
 * scene that is alive at the time.
 */
#include "framework/SingletonBehavior.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "support/LogCapture.h"

namespace {

struct Jukebox : SingletonBehavior<Jukebox> {};

TEST(SingletonBehaviorTest, InstanceFindsOneAlreadyInTheScene) {
    engine::Scene scene;
    // Placed on a nested node with an unrelated name, so the search must go by component type and
    // reach below the top level.
    Jukebox* placed = scene.CreateNode("Anywhere")->CreateChild("Deep")->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::Instance(), placed);
    EXPECT_EQ(scene.Find("Jukebox"), nullptr);
}

TEST(SingletonBehaviorTest, InstanceCreatesANodeNamedAfterTheType) {
    engine::Scene scene;
    Jukebox* made = Jukebox::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetNode()->Name(), "Jukebox");
    EXPECT_EQ(Jukebox::Instance(), made);
}

TEST(SingletonBehaviorTest, ADuplicateDestroysItselfAndItsNodeWithAWarning) {
    engine::Scene scene;
    engine::Log::Ring().Clear();
    Jukebox* first = Jukebox::Instance();
    engine::Node* second = scene.CreateNode("Second");
    second->AddComponent<Jukebox>();
    EXPECT_TRUE(Logged("has instance destory Jukebox"));
    // The duplicate's node is gone once the scene has stepped.
    scene.Step(0.016f);
    EXPECT_EQ(scene.Find("Second"), nullptr);
    EXPECT_EQ(Jukebox::Instance(), first);
}

TEST(SingletonBehaviorTest, ANewSceneGetsItsOwnInstance) {
    auto* scene = new engine::Scene;
    Jukebox::Instance();
    // The first scene is deleted before the next one exists, so an instance remembered from it
    // would be a dangling pointer.
    delete scene;
    engine::Scene fresh;
    Jukebox* made = Jukebox::Instance();
    EXPECT_EQ(made->GetScene(), &fresh);
}

}  // namespace
