#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"

namespace engine {

class ModelAsset;
class Node;

/// Draws a model loaded from a glTF binary asset on its node, in its vertex colours times
/// `color`. Every renderer of one model shares its meshes, drawn instanced. An alpha below 1
/// draws it as transparent (fades set it at run time). A skinned mesh follows the nodes under
/// this one named as its joints, so the node animator's clips move it.
///
/// Prefab parameters: "model" (resource path, "Models/Garden/CocoaTree.glb"), "mesh" (show only
/// the pieces of that node or mesh name, where they stand in the file; a list of names: each
/// renderer built from it takes the next in turn; default: every mesh of the file's scene),
/// "color" (tint), "offset" [x,y,z], "rotation" [x,y,z] degrees, "scale"
/// [x,y,z] or a number, "castShadow", "detailTolerance" (as MeshRenderer's).
class ModelRenderer : public Behaviour {
public:
    /// Where the model stands in the world this frame.
    struct Placement {
        glm::mat4 model{1.0f};      ///< node world matrix times the model's own
        glm::vec3 boundsMin{0.0f};  ///< world box around the pieces shown (skins: with room to move)
        glm::vec3 boundsMax{0.0f};
        glm::vec3 restMin{0.0f};  ///< world box of the pieces as they stand in the file (shadows)
        glm::vec3 restMax{0.0f};
        float unitScale = 1.0f;  ///< world units per model unit along the longest axis
    };

    ModelRenderer() : Behaviour(RenderRole::Model) {}

    glm::vec4 color{1.0f};           ///< tint, straight alpha; below 1 draws transparent
    glm::vec3 offset{0.0f};          ///< model position relative to the node, node units
    glm::quat rotation{1, 0, 0, 0};  ///< model rotation relative to the node
    glm::vec3 scale{1.0f};           ///< model scale relative to the node
    bool castShadow = false;         ///< a soft blob on the ground under the model
    /// How many times the frame's level-of-detail tolerance the outline may stray (at least 1).
    float detailTolerance = 1.0f;
    /// Written by the renderer: in the last frame drawn the model stood between the camera and
    /// the character it keeps in sight and was drawn see-through (Camera::keepInSight).
    mutable bool seeThrough = false;

    void Load(const nlohmann::json& params);
    /// Shows the model at resource path `path` (its piece `piece` only, when not empty). A
    /// missing or damaged file is logged once (Resources::LoadModel) and nothing is drawn.
    void SetModel(const std::string& path, const std::string& piece = "");
    const std::string& ModelPath() const { return path_; }
    const std::string& Piece() const { return piece_; }
    /// The loaded model; null when nothing can be drawn.
    const ModelAsset* Model() const { return model_.get(); }
    /// Indices into Model()->meshes of the pieces drawn.
    const std::vector<uint32_t>& Pieces() const { return pieces_; }

    void SetAlpha(float alpha) { color.w = alpha; }
    bool IsTransparent() const { return color.w < 0.999f; }
    /// The model's matrix relative to its node (offset, rotation, scale).
    glm::mat4 LocalModelMatrix() const;
    /// The world matrix and box, worked out again only when the node has moved or the
    /// offset, rotation or scale changed since the last call.
    const Placement& WorldPlacement() const;
    /// Appends, for skin `skin` of the model, each joint's matrix from the bind pose to the
    /// pose of its node now, in the renderer's node space (identity for a joint with no node).
    void AppendSkinMatrices(int skin, std::vector<glm::mat4>& out) const;

private:
    void BindJoints() const;

    std::string path_;
    std::string piece_;
    std::shared_ptr<const ModelAsset> model_;
    std::vector<uint32_t> pieces_;
    /// Per skin of the model, the node of each joint (empty handle: follows this node).
    mutable std::vector<std::vector<Handle<Node>>> joints_;
    /// Per skin, the joints found when bound: one of them gone (its rig rebuilt) binds again.
    mutable std::vector<size_t> jointsFound_;
    mutable bool jointsBound_ = false;
    mutable Placement placement_;
    mutable uint64_t placedVersion_ = 0;
    mutable bool placed_ = false;
    mutable glm::vec3 placedOffset_{0.0f};
    mutable glm::quat placedRotation_{1, 0, 0, 0};
    mutable glm::vec3 placedScale_{1.0f};
};

}  // namespace engine
