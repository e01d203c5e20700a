/*
 * Exercises two kinds of single-instance holder: plain objects kept in a registry that can destroy
 * them together, and scene behaviours that are found in the current scene or added to it. The
 * plain types write their names to a shared list when destroyed, so the order can be compared.
 * Their instances would carry over between tests, so those tests reset the registry at both ends,
 * while the behaviour tests build a scene of their own.
 */
#include "framework/Singleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "framework/SingletonBehavior.h"
#include "support/LogCapture.h"

namespace {

std::vector<std::string> g_destroyed;

struct CounterMgr : Singleton<CounterMgr> {
    int value = 7;
    ~CounterMgr() override { g_destroyed.push_back("CounterMgr"); }
};

struct OtherMgr : Singleton<OtherMgr> {
    ~OtherMgr() override { g_destroyed.push_back("OtherMgr"); }
};

struct Jukebox : SingletonBehavior<Jukebox> {};

TEST(SingletonTest, InstanceIsCreatedOnFirstAccessWithDefaultsAndKept) {
    SingletonRegistry::ResetAllForTests();
    EXPECT_FALSE(CounterMgr::HasInstance());
    CounterMgr::Instance().value = 9;
    EXPECT_EQ(CounterMgr::Instance().value, 9);
    EXPECT_EQ(&CounterMgr::Instance(), &CounterMgr::Instance());
    SingletonRegistry::ResetAllForTests();
}

TEST(SingletonTest, ResetDestroysNewestFirstAndTheNextAccessStartsFresh) {
    SingletonRegistry::ResetAllForTests();
    g_destroyed.clear();
    CounterMgr::Instance().value = 1;
    OtherMgr::Instance();
    SingletonRegistry::ResetAllForTests();
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"OtherMgr", "CounterMgr"}));
    EXPECT_EQ(CounterMgr::Instance().value, 7);
    SingletonRegistry::ResetAllForTests();
}

TEST(SingletonBehaviorTest, InstanceFindsOneAlreadyInTheScene) {
    engine::Scene scene;
    // Placed two levels deep under a node with another name, so a search by node name or among
    // root nodes alone would miss it.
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
    scene.Step(0.016f);
    EXPECT_EQ(scene.Find("Second"), nullptr);
    EXPECT_EQ(Jukebox::Instance(), first);
}

TEST(SingletonBehaviorTest, ANewSceneGetsItsOwnInstance) {
    // Made on the heap so that it can be deleted before the second scene is constructed.
    auto* scene = new engine::Scene;
    Jukebox::Instance();
    delete scene;
    engine::Scene fresh;
    Jukebox* made = Jukebox::Instance();
    // Compares scenes, not instance pointers, because the new object may be given the address of
    // the freed one.
    EXPECT_EQ(made->GetScene(), &fresh);
}

}  // namespace
