#pragma once
#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace engine {

class Behaviour;
class MeshRenderer;
class ModelRenderer;
class Node;

/// What a renderer draws in the world as seen from outside the renderer, the same for a unit
/// shape (MeshRenderer) and a model (ModelRenderer): where it stands, how opaque it is and how
/// the last frame drew it. Whatever asks what is drawn where (what covers the player, whether a
/// piece is all looks, what was faded) reads this view and so treats both renderers alike.
///
/// A view only points at its renderer: it is valid while the renderer is.
class DrawnMesh {
public:
    /// An empty view: no renderer.
    DrawnMesh() = default;
    // Implicit on purpose: either renderer is a drawn mesh wherever one is asked for.
    DrawnMesh(const MeshRenderer& renderer) : mesh_(&renderer) {}
    DrawnMesh(const ModelRenderer& renderer) : model_(&renderer) {}

    /// The view of `behaviour` when it is a mesh or model renderer that is not being destroyed,
    /// else an empty view.
    static DrawnMesh Of(const Behaviour* behaviour);
    /// Every drawn mesh on `node` and its descendants, depth first, a node's own first;
    /// branches that are not active in a scene are skipped, as Node::GetComponentsInChildren
    /// skips them.
    static std::vector<DrawnMesh> InChildren(const Node& node);
    /// Whether `node` itself (not its children) carries a mesh or model renderer.
    static bool On(const Node& node);

    explicit operator bool() const { return mesh_ || model_; }
    /// The renderer; only on a view that is not empty.
    const Behaviour& Renderer() const;
    const Node& GetNode() const;
    /// Whether it puts anything on screen: a model whose file is missing or damaged, or that
    /// has none of the pieces asked for, draws nothing (and has no box).
    bool DrawsSomething() const;
    /// The world box around what it draws this frame (its renderer's WorldPlacement()).
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;
    /// Its colour or tint, straight alpha: the opacity fades give it.
    glm::vec4 Color() const;
    /// In the last frame drawn it stood between the camera and the character the camera keeps
    /// in sight and was drawn see-through (Camera::keepInSight).
    bool SeeThrough() const;
    /// The opacity the last frame drew it at: its own, times `seeThroughAlpha` (the camera's)
    /// when it was drawn see-through.
    float DrawnAlpha(float seeThroughAlpha) const;
    bool CastsShadow() const;
    /// Where the segment from `from` to `to` first meets what it draws, as a share of the way
    /// (0 at `from`, 1 at `to`); nothing when it misses or nothing is drawn. Unit shapes and
    /// skinned models answer by their box; rigid models by their triangles, so a wide model
    /// (an area's dressing in one piece) meets only the lines that cross one of its parts.
    std::optional<float> FirstHit(const glm::vec3& from, const glm::vec3& to) const;

private:
    const MeshRenderer* mesh_ = nullptr;
    const ModelRenderer* model_ = nullptr;
};

}  // namespace engine
