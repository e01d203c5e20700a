#pragma once
#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One vertex of a model mesh as the renderer uploads it (36 bytes).
struct ModelVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// sRGB bytes, like the "#rrggbb" colours of prefabs: the file's linear vertex colour times
    /// its material's base colour, encoded once at load so the shader multiplies as it does
    /// for primitives.
    uint8_t color[4] = {255, 255, 255, 255};
    uint8_t joints[4] = {0, 0, 0, 0};   ///< indices into the mesh's skin joints
    uint8_t weights[4] = {0, 0, 0, 0};  ///< 0..255, summing to 255 on skinned meshes
};

/// A range of a mesh's index list: one level of detail.
struct ModelLevel {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    /// Greatest distance, in mesh units, of this level's surface from the full one.
    float error = 0.0f;
};

/// A skin: the names of its joints, matched to scene nodes by the renderer, and the matrices
/// that take a bind-pose vertex into each joint's space.
struct ModelSkin {
    std::vector<std::string> jointNames;
    std::vector<glm::mat4> inverseBind;
};

/// One drawable piece of a model: a glTF primitive (one material) of a mesh on a node.
struct ModelMesh {
    /// Unique in the process: what the renderer keys its uploaded buffers by.
    uint64_t id = 0;
    std::string nodeName;
    std::string meshName;
    /// Where the piece stands in the file's scene (its node's transforms, parents included,
    /// baked). A skinned piece has identity: its joints place it.
    glm::mat4 transform{1.0f};
    std::vector<ModelVertex> vertices;
    /// Triangles counter-clockwise seen from outside; level 0 first, coarser levels after it
    /// (each drawn from its own vertices, after level 0's).
    std::vector<uint32_t> indices;
    /// Full detail first, then simplified levels, each with fewer triangles and a larger error.
    std::vector<ModelLevel> levels;
    glm::vec3 boundsMin{0.0f};  ///< mesh space, before `transform`
    glm::vec3 boundsMax{0.0f};
    int skin = -1;  ///< index into ModelAsset::skins, or -1 for a rigid piece

    size_t TriangleCount(size_t level = 0) const {
        return level < levels.size() ? levels[level].indexCount / 3 : 0;
    }
    /// The coarsest level whose error stays within `tolerance` pixels when one mesh unit covers
    /// `pixelsPerUnit` pixels on screen.
    uint8_t LevelForScreenSize(float pixelsPerUnit, float tolerance) const {
        uint8_t chosen = 0;
        for (size_t i = 1; i < levels.size(); ++i)
            if (levels[i].error * pixelsPerUnit <= tolerance) chosen = static_cast<uint8_t>(i);
        return chosen;
    }
};

/// A glTF 2.0 binary model read for drawing: its triangle pieces with vertex colours, the
/// transforms of the file's node tree baked into each piece, and skins. Immutable once loaded;
/// shared by every renderer that shows it (Resources::LoadModel caches it by path).
class ModelAsset {
public:
    /// Reads a .glb held in memory. Null, with the reason in `error`, when it is not a model
    /// this renderer can draw (not glTF binary, data out of its buffers, no triangles).
    static std::shared_ptr<const ModelAsset> FromGlb(std::string_view bytes, std::string* error = nullptr);

    std::vector<ModelMesh> meshes;
    std::vector<ModelSkin> skins;
    glm::vec3 boundsMin{0.0f};  ///< of every piece placed by its transform (rest pose)
    glm::vec3 boundsMax{0.0f};

    /// Triangles of every piece at full detail.
    size_t TriangleCount() const;
    /// Whether `name` names a piece's node or mesh.
    bool HasPiece(std::string_view name) const;
};

}  // namespace engine
