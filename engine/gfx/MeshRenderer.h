#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/gfx/PrimitiveMesh.h"

namespace engine {

/// Draws a parametric primitive in a flat colour on its node. Meshes are shared by every
/// renderer with the same shape and parameters and drawn instanced. An alpha below 1 draws
/// the mesh as transparent (fades set it at run time).
///
/// Prefab parameters: "shape" (box, roundedBox, cylinder, cone, sphere, capsule, quad, ring),
/// "size" [x,y,z], "radius", "height", "innerRadius", "cornerRadius", "segments", "color",
/// "offset" [x,y,z], "rotation" [x,y,z] degrees, "scale" [x,y,z] or a number, "castShadow".
class MeshRenderer : public Behaviour {
public:
    MeshKey mesh;                    ///< shape and parameters (normalised when read)
    glm::vec4 color{1.0f};           ///< straight alpha; below 1 draws transparent
    glm::vec3 offset{0.0f};          ///< mesh position relative to the node, node units
    glm::quat rotation{1, 0, 0, 0};  ///< mesh rotation relative to the node
    glm::vec3 scale{1.0f};           ///< mesh scale relative to the node
    bool castShadow = false;         ///< a soft blob on the ground under the mesh

    void Load(const nlohmann::json& params);
    /// Sets the shape; the key is normalised so equal shapes share one mesh.
    void SetMesh(const MeshKey& key) { mesh = key.Normalized(); }
    void SetAlpha(float alpha) { color.w = alpha; }
    bool IsTransparent() const { return color.w < 0.999f; }
    /// The mesh's matrix relative to its node (offset, rotation, scale).
    glm::mat4 LocalMeshMatrix() const;
};

}  // namespace engine
