#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"
#include "engine/gfx/PrimitiveMesh.h"

namespace engine {

/// Draws a parametric primitive in a flat colour on its node. Meshes are shared by every
/// renderer with the same shape and parameters and drawn instanced. An alpha below 1 draws
/// the mesh as transparent (fades set it at run time).
///
/// Prefab parameters: "shape" (box, roundedBox, cylinder, cone, sphere, capsule, quad, ring),
/// "size" [x,y,z], "radius", "height", "innerRadius", "cornerRadius", "segments", "color",
/// "offset" [x,y,z], "rotation" [x,y,z] degrees, "scale" [x,y,z] or a number, "castShadow",
/// "detailTolerance" (times the frame's outline tolerance, at least 1).
class MeshRenderer : public Behaviour {
public:
    /// Where the mesh stands in the world this frame.
    struct Placement {
        glm::mat4 model{1.0f};      ///< node world matrix times the mesh's own
        glm::vec3 boundsMin{0.0f};  ///< world box around the mesh
        glm::vec3 boundsMax{0.0f};
        float unitScale = 1.0f;  ///< world units per mesh unit along the longest axis
    };

    MeshRenderer() : Behaviour(RenderRole::Mesh) {}

    MeshKey mesh;                    ///< shape and parameters (normalised when read)
    glm::vec4 color{1.0f};           ///< straight alpha; below 1 draws transparent
    glm::vec3 offset{0.0f};          ///< mesh position relative to the node, node units
    glm::quat rotation{1, 0, 0, 0};  ///< mesh rotation relative to the node
    glm::vec3 scale{1.0f};           ///< mesh scale relative to the node
    bool castShadow = false;         ///< a soft blob on the ground under the mesh
    /// How many times the frame's level-of-detail tolerance this mesh's outline may stray
    /// (1: as still scenery). Parts of characters, which walk, swing and turn all the time,
    /// take coarser steps by their size on screen without the eye seeing the difference.
    float detailTolerance = 1.0f;
    /// Written by the renderer: in the last frame drawn the mesh stood between the camera and
    /// the character it keeps in sight and was drawn see-through (Camera::keepInSight).
    mutable bool seeThrough = false;

    void Load(const nlohmann::json& params);
    /// Sets the shape; the key is normalised so equal shapes share one mesh.
    void SetMesh(const MeshKey& key) { mesh = key.Normalized(); }
    void SetAlpha(float alpha) { color.w = alpha; }
    bool IsTransparent() const { return color.w < 0.999f; }
    /// The mesh's matrix relative to its node (offset, rotation, scale).
    glm::mat4 LocalMeshMatrix() const;
    /// The world matrix and box, worked out again only when the node has moved or the mesh,
    /// offset, rotation or scale changed since the last call (most of a map stands still).
    const Placement& WorldPlacement() const;

private:
    mutable Placement placement_;
    mutable uint64_t placedVersion_ = 0;  ///< node transform version the placement is for
    mutable MeshKey placedMesh_;
    mutable glm::vec3 placedOffset_{0.0f};
    mutable glm::quat placedRotation_{1, 0, 0, 0};
    mutable glm::vec3 placedScale_{1.0f};
};

}  // namespace engine
