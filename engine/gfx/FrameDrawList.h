#pragma once
#include <glm/glm.hpp>

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/gfx/PrimitiveMesh.h"
#include "engine/gfx/SceneLighting.h"

namespace engine {

struct ModelMesh;

/// Per-instance data of a mesh draw: world matrix, straight-alpha colour and, for a skinned
/// model mesh, where its joint matrices start in FrameDrawList::skinTexels.
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    int32_t skinBase = -1;  ///< first texel of the instance's joints; -1 when not skinned
};

/// Instances of one mesh drawn in one call: a primitive (`mesh`) or, when `model` is set, a
/// loaded model's mesh at one level of detail.
struct MeshBatch {
    MeshKey mesh;
    /// Owned by a ModelAsset that the renderers in the frame's scene hold.
    const ModelMesh* model = nullptr;
    uint8_t level = 0;  ///< of `model`
    bool transparent = false;
    size_t trianglesPerInstance = 0;  ///< of the mesh; for statistics
    std::vector<MeshInstance> instances;
};

/// A soft elliptical shadow lying flat at `center`.
struct ShadowInstance {
    glm::vec4 centerRadiusX{0.0f};   ///< world centre xyz, half width along x
    glm::vec4 radiusZOpacity{0.0f};  ///< half depth along z, centre darkness, unused, unused
    glm::vec4 cast{0.0f};            ///< x, z: the sun's throw of the caster's top from the centre
};

/// One glyph of world text: a parallelogram origin + axisX * u + axisY * v over u, v in 0..1.
struct WorldGlyphInstance {
    glm::vec4 origin{0.0f};  ///< xyz, w = 1 when outlined
    glm::vec4 axisX{0.0f};   ///< xyz, w = outline width beyond the ink, atlas texels
    glm::vec4 axisY{0.0f};   ///< xyz, w unused
    glm::vec4 uv{0.0f};      ///< u0, v0, u1, v1
    glm::vec4 color{1.0f};
};

/// What a UiInstance draws.
enum class UiInstanceKind { RoundedRect = 0, Glyph = 1, OutlinedGlyph = 2 };

/// One interface rectangle in viewport pixels (top-left origin): a rounded, optionally
/// partly filled quad, or a glyph from the font atlas.
struct UiInstance {
    glm::vec4 rect{0.0f};  ///< x, y, width, height
    glm::vec4 color{1.0f};
    glm::vec4 uv{0.0f};       ///< glyphs: u0, v0, u1, v1
    glm::vec4 params{0.0f};   ///< kind, corner radius, fill method, fill amount
    glm::vec4 params2{0.0f};  ///< rotation (radians, clockwise), outline width (atlas texels), unused
};

/// A run of UI instances drawn in one call, in list order.
struct UiBatch {
    size_t first = 0;
    size_t count = 0;
};

/// One instanced draw of a shared mesh (PrimitiveMesh::SharedOf): the batches it draws, each
/// with its scale and shape parameters.
struct MeshDraw {
    MeshKey key;                       ///< the shared mesh
    const ModelMesh* model = nullptr;  ///< or this model mesh (MeshBatch::model)
    uint8_t level = 0;
    bool transparent = false;
    std::vector<std::pair<const MeshBatch*, SharedMesh>> batches;
    size_t InstanceCount() const;
};

struct FrameDrawList;

/// What tells model batches apart: the mesh's id and the level (0 for a primitive batch).
uint64_t ModelKey(const MeshBatch& batch);
inline uint64_t ModelKey(uint64_t meshId, uint8_t level) {
    return meshId << 8 | level;
}

/// The mesh draws of a frame: opaque batches on one shared mesh drawn together (groups in the
/// order they first come, so the nearest first still lead), then the transparent ones, where
/// only neighbours on one shared mesh join so that back to front holds. `out` is reused.
void GroupMeshDraws(const FrameDrawList& frame, std::vector<MeshDraw>& out);

/// Everything one frame draws, built on the CPU by DrawListBuilder and drawn by Renderer.
struct FrameDrawList {
    bool hasCamera = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec2 viewportSize{540.0f, 960.0f};
    LightSettings lighting;

    std::vector<MeshBatch> opaque;       ///< one batch per distinct mesh
    std::vector<MeshBatch> transparent;  ///< runs of one mesh, farthest first
    std::vector<ShadowInstance> shadows;
    std::vector<WorldGlyphInstance> worldGlyphs;
    std::vector<UiInstance> ui;
    std::vector<UiBatch> uiBatches;
    /// Joint matrices of the skinned instances, three texels (the matrix's top three rows)
    /// each, at the instances' MeshInstance::skinBase.
    std::vector<glm::vec4> skinTexels;

    /// GL draw calls this list takes.
    size_t DrawCallCount() const;
    /// Mesh and model triangles this list draws (shadows, text and interface quads not counted).
    size_t TriangleCount() const {
        size_t n = 0;
        for (const auto* list : {&opaque, &transparent})
            for (const auto& b : *list) n += b.trianglesPerInstance * b.instances.size();
        return n;
    }
    size_t MeshInstanceCount() const {
        size_t n = 0;
        for (const auto& b : opaque) n += b.instances.size();
        for (const auto& b : transparent) n += b.instances.size();
        return n;
    }
};

}  // namespace engine
