/*
 * Turns prefab JSON into a primitive's mesh key and draw settings, and works out where that mesh
 * stands in the world. Load normalises the key through SetMesh, then has DrawParams read the
 * remaining values into the renderer. WorldPlacement combines those fields with the node's world
 * matrix and caches the result in mutable members, so even a const call can write. The returned
 * reference points at that cache, which a later call may overwrite.
 */
#include "engine/gfx/MeshRenderer.h"

#include <nlohmann/json.hpp>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/gfx/DrawParams.h"

namespace engine {

CL_REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Load(const nlohmann::json& params) {
    // A world holds thousands of meshes: their keys are found in one pass over each entry.
    enum Key {
        Shape,
        Size,
        Radius,
        Height,
        InnerRadius,
        CornerRadius,
        Segments,
        Colour,
        Offset,
        Rotation,
        Scale,
        CastShadow,
        DetailTolerance,
        KeyCount
    };
    // Indexed by Key, so the names must stay in the enum's order.
    static constexpr std::array<std::string_view, KeyCount> kKeys = {
        "shape", "size",   "radius",   "height", "innerRadius", "cornerRadius",   "segments",
        "color", "offset", "rotation", "scale",  "castShadow",  "detailTolerance"};
    const auto m = JsonRead::Members(params, kKeys);
    MeshKey k;
    const std::string shape = JsonRead::String(m[Shape], "box");
    // Matching is exact and case-sensitive: "Box" is unknown and falls back with a warning.
    if (!PrimitiveMesh::ParseShape(shape, k.shape)) {
        Log::Warningf("MeshRenderer: unknown shape \"{}\", drawing a box", shape);
        k.shape = MeshShape::Box;
    }
    k.size = JsonRead::Vec3(m[Size], glm::vec3(1.0f));
    k.radius = JsonRead::Float(m[Radius], 0.5f);
    k.height = JsonRead::Float(m[Height], 1.0f);
    k.innerRadius = JsonRead::Float(m[InnerRadius], 0.35f);
    k.cornerRadius = JsonRead::Float(m[CornerRadius], 0.1f);
    // Zero or less means the default: normalising makes it 20 for round shapes.
    k.segments = JsonRead::Int(m[Segments], 0);
    SetMesh(k);
    DrawParams{m[Colour], m[Offset], m[Rotation], m[Scale], m[CastShadow], m[DetailTolerance]}.ReadInto(
        *this);
}

glm::mat4 MeshRenderer::LocalMeshMatrix() const {
    return glm::scale(glm::translate(glm::mat4(1.0f), offset) * glm::mat4_cast(rotation), scale);
}

const MeshRenderer::Placement& MeshRenderer::WorldPlacement() const {
    const glm::mat4& world = GetNode()->WorldMatrix();
    // Read after the world matrix: reading it never bumps the version.
    const uint64_t version = GetNode()->TransformVersion();
    // The fields are public and can change without moving the node, so the version alone cannot
    // prove the cache fresh.
    if (version == placedVersion_ && mesh == placedMesh_ && offset == placedOffset_ &&
        rotation == placedRotation_ && scale == placedScale_)
        return placement_;
    placedVersion_ = version;
    placedMesh_ = mesh;
    placedOffset_ = offset;
    placedRotation_ = rotation;
    placedScale_ = scale;
    const glm::mat4 local = LocalMeshMatrix();
    placement_.model = local == glm::mat4(1.0f) ? world : world * local;
    glm::vec3 bmin, bmax;
    PrimitiveMesh::Bounds(mesh, bmin, bmax);
    // Inverted start values, so the first corner replaces both.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks one axis's side: i = 5 gives max x, min y, max z.
        const glm::vec3 corner((i & 1) ? bmax.x : bmin.x, (i & 2) ? bmax.y : bmin.y,
                               (i & 4) ? bmax.z : bmin.z);
        const glm::vec3 w = glm::vec3(placement_.model * glm::vec4(corner, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    placement_.boundsMin = lo;
    placement_.boundsMax = hi;
    const glm::mat4& m = placement_.model;
    // The longest matrix column: an unrotated scale of (2, 1, 3) gives squares 4, 1, 9 and so 3.
    placement_.unitScale = std::sqrt(
        std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                  glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
    return placement_;
}

}  // namespace engine
