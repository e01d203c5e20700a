#pragma once
#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// The parametric shapes a MeshRenderer can draw. Solids are centred on their origin; the
/// flat shapes (quad, ring) lie in the XZ plane facing +y.
enum class MeshShape : uint8_t { Box, RoundedBox, Cylinder, Cone, Sphere, Capsule, Quad, Ring };

/// Identifies one built mesh: the shape and the parameters it uses (others are zero, so equal
/// shapes compare equal whatever the prefab left unset).
struct MeshKey {
    MeshShape shape = MeshShape::Box;
    glm::vec3 size{1.0f};       ///< box, rounded box, quad (x, z): full extents
    float radius = 0.0f;        ///< cylinder, cone, sphere, capsule, ring (outer)
    float height = 0.0f;        ///< cylinder, cone, capsule (total, caps included)
    float innerRadius = 0.0f;   ///< ring
    float cornerRadius = 0.0f;  ///< rounded box
    int segments = 0;           ///< around the axis for round shapes
    /// Steps below full detail (0 full): fewer segments around round shapes, fewer bands in
    /// the corners of a rounded box. Chosen per instance by its size on screen.
    uint8_t detail = 0;

    /// Zeroes the parameters this shape ignores and clamps the rest into buildable ranges.
    MeshKey Normalized() const;
    bool operator==(const MeshKey& o) const;
    size_t Hash() const;
};

struct MeshKeyHash {
    size_t operator()(const MeshKey& k) const { return k.Hash(); }
};

/// One mesh vertex: position and unit normal, in the mesh's own space.
struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

/// Triangles (counter-clockwise seen from outside) of a built primitive, with its bounds.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
};

/// How a mesh is drawn from a mesh shared by many keys: the shared mesh's key (built with
/// PrimitiveMesh::BuildShared), a scale the instance's model matrix takes on, and the shape
/// parameters of the vertex shader, which places each vertex at
/// `position * shape.xyz + normal * shape.w` before the model matrix. Boxes, quads, spheres,
/// cylinders and cones of any size are one scaled unit mesh each (per segment count); rounded
/// boxes and capsules keep their round corners and caps by moving the vertices of one mesh of
/// corner directions out by the instance's own radius.
struct SharedMesh {
    MeshKey key;
    glm::vec3 scale{1.0f};
    glm::vec4 shape{1.0f, 1.0f, 1.0f, 0.0f};
};

/// Builds the triangles of a parametric primitive (pure CPU; the renderer uploads them once).
class PrimitiveMesh {
public:
    static MeshData Build(const MeshKey& key);
    /// The shared mesh `key` is drawn with (the same triangles once scaled and shaped).
    static SharedMesh SharedOf(const MeshKey& key);
    /// The vertices of a shared mesh key from SharedOf: for rounded boxes and capsules each
    /// vertex holds the corner it belongs to (-1, 0 or 1 per axis) and its normal.
    static MeshData BuildShared(const MeshKey& sharedKey);
    /// Reads a shape name ("box", "roundedBox", "cylinder", "cone", "sphere", "capsule",
    /// "quad", "ring"); false for an unknown one.
    static bool ParseShape(const std::string& name, MeshShape& out);
    static const char* ShapeName(MeshShape shape);
    /// Bounds without building the triangles (used per frame for shadows and sorting).
    static void Bounds(const MeshKey& key, glm::vec3& min, glm::vec3& max);
    /// Most detail steps a shape has (0 for the flat-sided ones).
    static int MaxDetail(MeshShape shape);
    /// The key at the coarsest detail whose outline stays within `tolerance` pixels of the
    /// full mesh when one mesh unit covers `pixelsPerUnit` pixels on screen.
    static MeshKey ForScreenSize(const MeshKey& key, float pixelsPerUnit, float tolerance);
};

}  // namespace engine
