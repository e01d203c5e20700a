#include "engine/gfx/PrimitiveMesh.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Signed volume by the divergence theorem: positive only when every face winds outward,
// near the true volume only when no face is missing.
float SignedVolume(const MeshData& m) {
    double v = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3 a = m.vertices[m.indices[i]].position;
        const glm::vec3 b = m.vertices[m.indices[i + 1]].position;
        const glm::vec3 c = m.vertices[m.indices[i + 2]].position;
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

struct SolidCase {
    const char* name;
    MeshKey key;
    float volume;
    float tolerance;  ///< relative: faceted round shapes come out a little smaller
};

MeshKey Key(MeshShape shape, glm::vec3 size, float radius, float height, float corner = 0.0f,
            int segments = 0) {
    MeshKey k;
    k.shape = shape;
    k.size = size;
    k.radius = radius;
    k.height = height;
    k.cornerRadius = corner;
    k.segments = segments;
    return k;
}

const float kPi = glm::pi<float>();
const SolidCase kSolids[] = {
    {"box", Key(MeshShape::Box, {1, 2, 3}, 0, 0), 6.0f, 1e-4f},
    // Inner box, face slabs, quarter-cylinder edges and eighth-sphere corners (inner size 1.5).
    {"rounded box", Key(MeshShape::RoundedBox, {2, 2, 2}, 0, 0, 0.25f),
     3.375f + 6 * 1.5f * 1.5f * 0.25f + 12 * 1.5f * kPi * 0.0625f / 4 + 4.0f / 3.0f * kPi * 0.015625f, 0.03f},
    {"cylinder", Key(MeshShape::Cylinder, {}, 0.5f, 2.0f, 0, 32), kPi * 0.25f * 2.0f, 0.02f},
    {"cone", Key(MeshShape::Cone, {}, 1.0f, 3.0f, 0, 32), kPi * 1.0f, 0.02f},
    {"sphere", Key(MeshShape::Sphere, {}, 1.0f, 0, 0, 32), 4.0f / 3.0f * kPi, 0.03f},
    {"capsule", Key(MeshShape::Capsule, {}, 0.5f, 3.0f, 0, 32),
     kPi * 0.25f * 2.0f + 4.0f / 3.0f * kPi * 0.125f, 0.03f},
};

TEST(PrimitiveMeshTest, SolidsAreClosedWoundOutwardAndOfTheirVolume) {
    for (const SolidCase& c : kSolids) {
        SCOPED_TRACE(c.name);
        const MeshData m = PrimitiveMesh::Build(c.key);
        ASSERT_FALSE(m.indices.empty());
        EXPECT_NEAR(SignedVolume(m), c.volume, c.volume * c.tolerance);
        for (const MeshVertex& v : m.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(v.position, m.boundsMin - 1e-4f)));
            EXPECT_TRUE(glm::all(glm::lessThanEqual(v.position, m.boundsMax + 1e-4f)));
        }
    }
}

TEST(PrimitiveMeshTest, EveryDetailStepStaysClosedAndOutwardWithFewerTriangles) {
    for (const SolidCase& c : kSolids) {
        SCOPED_TRACE(c.name);
        const int most = PrimitiveMesh::MaxDetail(c.key.shape);
        size_t previous = PrimitiveMesh::Build(c.key).indices.size();
        for (int d = 1; d <= most; ++d) {
            MeshKey k = c.key;
            k.detail = static_cast<uint8_t>(d);
            const MeshData m = PrimitiveMesh::Build(k);
            EXPECT_LT(m.indices.size(), previous) << "detail " << d;
            // Coarser polygons sag further inside the curve (an eight-sided sphere keeps about
            // three quarters of its volume), never outside the bounds.
            EXPECT_NEAR(SignedVolume(m), c.volume, c.volume * 0.3f) << "detail " << d;
            for (const MeshVertex& v : m.vertices) {
                EXPECT_TRUE(glm::all(glm::greaterThanEqual(v.position, m.boundsMin - 1e-4f)));
                EXPECT_TRUE(glm::all(glm::lessThanEqual(v.position, m.boundsMax + 1e-4f)));
            }
            previous = m.indices.size();
        }
        MeshKey beyond = c.key;
        beyond.detail = 200;
        EXPECT_EQ(beyond.Normalized().detail, most);
    }
}

TEST(PrimitiveMeshTest, DetailFitsTheSizeOnScreen) {
    const MeshKey sphere = Key(MeshShape::Sphere, {}, 1.0f, 0, 0, 0).Normalized();  // 20 segments
    const MeshKey crate = Key(MeshShape::RoundedBox, {1, 1, 1}, 0, 0, 0.1f).Normalized();
    const MeshKey box = Key(MeshShape::Box, {1, 1, 1}, 0, 0).Normalized();
    const struct {
        MeshKey key;
        float pixelsPerUnit;
        int detail;
    } cases[] = {
        {sphere, 200.0f, 0},                     // a 200-pixel radius keeps all 20 segments
        {sphere, 8.0f, 1},                       // 15 segments sag 0.18 pixels on an 8-pixel radius
        {sphere, 4.0f, 2},                       // 10 segments sag 0.2 pixels on a 4-pixel radius
        {sphere, 1.5f, 3},   {sphere, 0.0f, 0},  // no size known: full detail
        {crate, 100.0f, 0},                      // a 10-pixel rounding keeps its three bands
        {crate, 40.0f, 1},                       // two bands sag 0.11 pixels on a 4-pixel rounding
        {crate, 20.0f, 2},   {crate, 5.0f, 2},
        {crate, 2.0f, 3},  // a plain box, its corners 0.15 pixels off the rounding
        {box, 1.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << PrimitiveMesh::ShapeName(c.key.shape) << " " << c.pixelsPerUnit);
        EXPECT_EQ(PrimitiveMesh::ForScreenSize(c.key, c.pixelsPerUnit, 0.25f).detail, c.detail);
    }
}

// What the vertex shader makes of a shared mesh's vertex for one key: the shape parameters
// move it, the scale stretches it; normals go through the inverse transpose of that stretch.
MeshVertex Placed(const MeshVertex& v, const SharedMesh& s) {
    const glm::vec3 local = v.position * glm::vec3(s.shape) + v.normal * s.shape.w;
    return {local * s.scale, glm::normalize(v.normal / s.scale)};
}

TEST(PrimitiveMeshTest, SharedMeshesPlacedForAKeyGiveThatKeysVertices) {
    MeshKey ring = Key(MeshShape::Ring, {}, 0.9f, 0, 0, 24);
    ring.innerRadius = 0.7f;
    MeshKey quad = Key(MeshShape::Quad, {3, 0, 2}, 0, 0);
    MeshKey coarse = Key(MeshShape::RoundedBox, {0.4f, 1.2f, 0.6f}, 0, 0, 0.1f);
    coarse.detail = 2;
    const MeshKey cases[] = {
        Key(MeshShape::Box, {1, 2, 3}, 0, 0),
        Key(MeshShape::RoundedBox, {0.4f, 1.2f, 0.6f}, 0, 0, 0.1f),
        coarse,
        Key(MeshShape::RoundedBox, {0.4f, 1.2f, 0.6f}, 0, 0, 0.2f),  // no flat middle across x
        Key(MeshShape::RoundedBox, {0.4f, 1.2f, 0.6f}, 0, 0, 0.0f),  // a plain box
        Key(MeshShape::Cylinder, {}, 0.3f, 1.7f, 0, 12),
        Key(MeshShape::Cone, {}, 0.5f, 0.4f),
        Key(MeshShape::Sphere, {}, 2.5f, 0),
        Key(MeshShape::Capsule, {}, 0.25f, 1.3f),
        Key(MeshShape::Capsule, {}, 0.25f, 0.5f),  // all caps
        quad,
        ring,
    };
    for (const MeshKey& key : cases) {
        SCOPED_TRACE(PrimitiveMesh::ShapeName(key.shape));
        const MeshData own = PrimitiveMesh::Build(key);
        const SharedMesh shared = PrimitiveMesh::SharedOf(key);
        const MeshData common = PrimitiveMesh::BuildShared(shared.key);
        ASSERT_EQ(common.vertices.size(), own.vertices.size());
        for (size_t i = 0; i < own.vertices.size(); ++i) {
            const MeshVertex v = Placed(common.vertices[i], shared);
            EXPECT_LT(glm::length(v.position - own.vertices[i].position), 1e-5f) << "vertex " << i;
            EXPECT_GT(glm::dot(v.normal, own.vertices[i].normal), 0.99999f) << "vertex " << i;
        }
        // Triangles that a flat corner collapses are only left out of the key's own mesh.
        EXPECT_GE(common.indices.size(), own.indices.size());
    }
    // Sizes and detail steps that come to one segment count share one mesh.
    MeshKey big = Key(MeshShape::Sphere, {}, 4.0f, 0, 0, 40);
    big.detail = 2;  // half of 40
    EXPECT_EQ(PrimitiveMesh::SharedOf(big).key,
              PrimitiveMesh::SharedOf(Key(MeshShape::Sphere, {}, 0.1f, 0)).key);
    EXPECT_EQ(PrimitiveMesh::SharedOf(Key(MeshShape::RoundedBox, {1, 1, 1}, 0, 0, 0.1f)).key,
              PrimitiveMesh::SharedOf(Key(MeshShape::RoundedBox, {3, 0.2f, 1}, 0, 0, 0.05f)).key);
}

TEST(PrimitiveMeshTest, FlatShapesFaceUpAndCoverTheirArea) {
    MeshKey quad = Key(MeshShape::Quad, {2, 0, 3}, 0, 0);
    MeshKey ring = Key(MeshShape::Ring, {}, 1.0f, 0, 0, 64);
    ring.innerRadius = 0.5f;
    const std::pair<MeshKey, float> cases[] = {{quad, 6.0f}, {ring, kPi * 0.75f}};
    for (const auto& [key, area] : cases) {
        SCOPED_TRACE(PrimitiveMesh::ShapeName(key.shape));
        const MeshData m = PrimitiveMesh::Build(key);
        float upArea = 0;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const glm::vec3 a = m.vertices[m.indices[i]].position;
            const glm::vec3 b = m.vertices[m.indices[i + 1]].position;
            const glm::vec3 c = m.vertices[m.indices[i + 2]].position;
            upArea += glm::cross(b - a, c - a).y * 0.5f;  // positive: counter-clockwise seen from above
        }
        EXPECT_NEAR(upArea, area, area * 0.01f);
    }
}

TEST(PrimitiveMeshTest, OutOfRangeParametersStillBuildAMesh) {
    const MeshKey cases[] = {
        Key(MeshShape::Box, {0, -1, 0}, 0, 0),
        Key(MeshShape::RoundedBox, {1, 1, 1}, 0, 0, 5.0f),  // corner larger than the box
        Key(MeshShape::Sphere, {}, -2.0f, 0, 0, 100000),
        Key(MeshShape::Capsule, {}, 1.0f, 0.5f),  // shorter than its caps
        Key(MeshShape::Cylinder, {}, 1.0f, 1.0f, 0, 1),
    };
    for (const MeshKey& k : cases) {
        SCOPED_TRACE(PrimitiveMesh::ShapeName(k.shape));
        const MeshData m = PrimitiveMesh::Build(k);
        EXPECT_FALSE(m.indices.empty());
        EXPECT_GT(SignedVolume(m), 0.0f);
    }
}

TEST(PrimitiveMeshTest, ShapeNamesReadBackToTheirShape) {
    for (MeshShape s : {MeshShape::Box, MeshShape::RoundedBox, MeshShape::Cylinder, MeshShape::Cone,
                        MeshShape::Sphere, MeshShape::Capsule, MeshShape::Quad, MeshShape::Ring}) {
        MeshShape back = MeshShape::Box;
        EXPECT_TRUE(PrimitiveMesh::ParseShape(PrimitiveMesh::ShapeName(s), back));
        EXPECT_EQ(back, s);
    }
    MeshShape out;
    EXPECT_FALSE(PrimitiveMesh::ParseShape("teapot", out));
}

}  // namespace
}  // namespace engine
