/*
 * Tests how a frame's mesh batches are gathered into draw calls. Each test fills a frame by hand,
 * lets GroupMeshDraws sort its batches into draws, and compares their order, instance counts and
 * the frame's own draw call count.
 */
#include "engine/gfx/FrameDrawList.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

MeshKey Box(glm::vec3 size) {
    MeshKey k;
    k.shape = MeshShape::Box;
    k.size = size;
    return k.Normalized();
}

MeshKey Sphere(float radius) {
    MeshKey k;
    k.shape = MeshShape::Sphere;
    k.radius = radius;
    return k.Normalized();
}

// The instances are default ones, since grouping is checked here by their number and not by their
// placement.
MeshBatch Batch(const MeshKey& key, size_t instances, bool transparent = false) {
    MeshBatch b;
    b.mesh = key;
    b.transparent = transparent;
    b.instances.resize(instances);
    return b;
}

TEST(FrameDrawListTest, OpaqueBatchesOfOneSharedMeshDrawTogetherInTheOrderTheyFirstCome) {
    FrameDrawList frame;
    frame.opaque = {Batch(Box({1, 1, 1}), 2), Batch(Sphere(0.5f), 1), Batch(Box({3, 0.1f, 2}), 4),
                    Batch(Sphere(2.0f), 0)};
    std::vector<MeshDraw> draws;
    GroupMeshDraws(frame, draws);
    ASSERT_EQ(draws.size(), 2u);  // the empty batch draws nothing
    EXPECT_EQ(draws[0].key.shape, MeshShape::Box);
    ASSERT_EQ(draws[0].batches.size(), 2u);
    // Two from the first box batch and four from the third; the sphere between them does not keep
    // opaque boxes apart.
    EXPECT_EQ(draws[0].InstanceCount(), 6u);
    EXPECT_EQ(draws[0].batches[1].second.scale, glm::vec3(3, 0.1f, 2));  // the size moves into the scale
    EXPECT_EQ(draws[1].key.shape, MeshShape::Sphere);
    EXPECT_EQ(frame.DrawCallCount(), 2u);
}

TEST(FrameDrawListTest, TransparentBatchesJoinOnlyTheirNeighboursSoBackToFrontHolds) {
    FrameDrawList frame;
    frame.opaque = {Batch(Box({1, 1, 1}), 1)};
    frame.transparent = {Batch(Box({1, 1, 1}), 1, true), Batch(Box({2, 2, 2}), 1, true),
                         Batch(Sphere(1.0f), 1, true), Batch(Box({1, 1, 1}), 1, true)};
    std::vector<MeshDraw> draws;
    GroupMeshDraws(frame, draws);
    // The last box cannot join the first two, because it would then be drawn before the sphere
    // that lies behind it.
    ASSERT_EQ(draws.size(), 4u);  // opaque boxes; far boxes; the sphere; the near box
    EXPECT_FALSE(draws[0].transparent);
    EXPECT_TRUE(draws[1].transparent);
    EXPECT_EQ(draws[1].InstanceCount(), 2u);
    EXPECT_EQ(draws[2].key.shape, MeshShape::Sphere);
    EXPECT_EQ(draws[3].key.shape, MeshShape::Box);
    frame.shadows.resize(3);
    frame.uiBatches.push_back({0, 5});
    // Four mesh draws, one for the three shadows together and one for the UI batch.
    EXPECT_EQ(frame.DrawCallCount(), 6u);
}

}  // namespace
}  // namespace engine
