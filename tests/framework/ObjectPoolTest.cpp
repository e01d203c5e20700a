/*
 * Follows nodes through the pool: Recycle queues a node under its name, Get takes the oldest
 * usable one, and GetGO loads a template and makes a copy. Nodes stay owned by the scene, so the
 * pool must cope with ones destroyed while queued. Init has to run first, as it creates the root
 * under which recycled nodes are parked.
 */
#include "framework/ObjectPool.h"

#include <gtest/gtest.h>

#include "support/FreshGame.h"
#include "support/LogCapture.h"

namespace {

class ObjectPoolTest : public FreshGame {
protected:
    void SetUp() override {
        FreshGame::SetUp();
        ObjectPool::Instance().Init();
    }
    // A pooled copy as the pool would have handed it out.
    engine::Node* Spawned(const std::string& asset) { return scene->CreateNode(asset + "(Clone)"); }
};

TEST_F(ObjectPoolTest, InitCreatesThePoolRoot) {
    EXPECT_EQ(ObjectPool::Instance().PoolTrans(), scene->Find("Pool"));
}

TEST_F(ObjectPoolTest, RecycledObjectsComeBackFirstInFirstOut) {
    auto& pool = ObjectPool::Instance();
    engine::Node* first = Spawned("money");
    engine::Node* second = Spawned("money");
    pool.Recycle(first, true);
    pool.Recycle(second, true);
    // Recycling with true switches the node off and moves it below the pool root; Get switches it
    // on again.
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->Parent(), pool.PoolTrans());
    engine::Node* got = pool.Get("money", false);
    EXPECT_EQ(got, first);
    EXPECT_TRUE(got->ActiveSelf());
    EXPECT_EQ(pool.Get("money", false), second);
}

TEST_F(ObjectPoolTest, AnObjectRecycledTwiceIsHandedOutOnlyOnce) {
    auto& pool = ObjectPool::Instance();
    engine::Node* coin = Spawned("money");
    pool.Recycle(coin, true);
    // A second queue entry for the same node would let the two Get calls below return it twice.
    pool.Recycle(coin, true);
    engine::Node* first = pool.Get("money", false);
    engine::Node* second = pool.Get("money", false);
    EXPECT_EQ(first, coin);
    EXPECT_NE(second, coin) << "one node handed out to two users";
}

TEST_F(ObjectPoolTest, ATakenObjectKeepsItsWorldPlacementUnlessReset) {
    auto& pool = ObjectPool::Instance();
    engine::Node* coin = Spawned("money");
    coin->SetPosition({3, 4, 5});
    pool.Recycle(coin, true);
    engine::Node* hand = scene->CreateNode("hand");
    hand->SetPosition({1, 1, 1});
    engine::Node* got = pool.Get("money", hand, false);
    ASSERT_EQ(got, coin);
    EXPECT_EQ(got->Parent(), hand);
    // World placement is kept across the change of parent: under a hand at (1,1,1), world (3,4,5)
    // means local (2,3,4). The tolerance allows for rounding in that conversion.
    EXPECT_NEAR(glm::distance(got->Position(), glm::vec3(3, 4, 5)), 0.0f, 1e-5f);

    // With false the node is queued without being moved, so the next Get still finds it.
    pool.Recycle(got, false);
    EXPECT_EQ(got->Parent(), hand);  // left where it was
    engine::Node* reset = pool.Get("money", hand, true);
    EXPECT_EQ(reset->LocalPosition(), glm::vec3(0.0f));
}

TEST_F(ObjectPoolTest, AnObjectDestroyedWhileIdleIsNotHandedOut) {
    auto& pool = ObjectPool::Instance();
    engine::Node* piece = scene->CreateNode("piece");
    // Recycled in place, the coin stays a child of piece and is destroyed along with it while at
    // the front of the queue.
    engine::Node* coin = pool.Recycle(piece->CreateChild("money(Clone)"), false);
    engine::Node* spare = pool.Recycle(Spawned("money"), true);
    (void)coin;
    piece->Destroy();
    // The frame step lets the destruction take effect; Get then has to pass over the dead entry
    // and reach spare.
    StepFrames(1);
    EXPECT_EQ(pool.Get("money", false), spare);
}

TEST_F(ObjectPoolTest, OneTemplateServesTheSameAssetNameFromAnyFolderUntilClear) {
    auto& pool = ObjectPool::Instance();
    engine::Node* a = pool.GetGO("MainRoad", "floor/0", nullptr, true);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "floor/0(Clone)");
    EXPECT_NE(a->Find("CustomerPosStart"), nullptr);
    engine::Node* b = pool.GetGO("Elsewhere", "floor/0", nullptr, true);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // No load was tried in the second folder: the template is cached by asset name alone, so
    // whichever folder comes first serves later requests.
    EXPECT_FALSE(Logged("Prefab/Elsewhere/floor/0"));
    EXPECT_EQ(pool.GODic.size(), 1u);
    pool.Recycle(a, true);
    EXPECT_EQ(pool.poolDic.at("floor/0(Clone)").size(), 1u);

    // Clear forgets the queues and the templates, so the next request has to load from the folder
    // it names, and that fails here.
    pool.Clear();
    EXPECT_TRUE(pool.poolDic.empty());
    EXPECT_EQ(a->Parent(), pool.PoolTrans());                               // Clear destroys nothing
    EXPECT_EQ(pool.GetGO("Elsewhere", "floor/0", nullptr, true), nullptr);  // loaded again, from there
    EXPECT_TRUE(Logged("Failed Load_UIPrefab from Prefab/Elsewhere/floor/0"));
}

TEST_F(ObjectPoolTest, AMissingAssetLogsAndGivesNothing) {
    EXPECT_EQ(ObjectPool::Instance().GetGO("Fx", "NoSuchThing", nullptr, true), nullptr);
    EXPECT_TRUE(Logged("Failed Load_UIPrefab from Prefab/Fx/NoSuchThing"));
    // A failed load leaves no empty template behind, so a later request for the name can try
    // again.
    EXPECT_TRUE(ObjectPool::Instance().GODic.empty());
}

}  // namespace
