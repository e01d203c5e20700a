#include "engine/gfx/DrawnMesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/assets/ModelAsset.h"
#include "engine/core/Assert.h"
#include "engine/core/Node.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ModelRenderer.h"

namespace engine {
namespace {

/// Where the segment from `from` along `d` (t in 0..1) enters the box (0 when it starts inside);
/// nothing when it misses. Slabs: the part of the segment between each pair of faces, kept
/// where all three agree.
std::optional<float> EntersBox(const glm::vec3& from, const glm::vec3& d, const glm::vec3& lo,
                               const glm::vec3& hi) {
    float t0 = 0.0f, t1 = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-6f) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float a = (lo[axis] - from[axis]) / d[axis];
        float b = (hi[axis] - from[axis]) / d[axis];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return std::nullopt;
    }
    return t0;
}

/// Where the segment from `from` along `d` (t in 0..1) crosses the triangle abc, from either
/// side (Moller and Trumbore); nothing when it misses.
std::optional<float> CrossesTriangle(const glm::vec3& from, const glm::vec3& d, const glm::vec3& a,
                                     const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 e1 = b - a, e2 = c - a;
    const glm::vec3 p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    if (std::abs(det) < 1e-12f) return std::nullopt;  // the segment runs along the triangle's plane
    const float inv = 1.0f / det;
    const glm::vec3 s = from - a;
    const float u = glm::dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) return std::nullopt;
    const glm::vec3 q = glm::cross(s, e1);
    const float v = glm::dot(d, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return std::nullopt;
    const float t = glm::dot(e2, q) * inv;
    if (t < 0.0f || t > 1.0f) return std::nullopt;
    return t;
}

/// The first crossing of a rigid piece's full-detail triangles by the segment, worked in the
/// piece's own space (an affine map keeps the share of the way).
std::optional<float> FirstHitOnPiece(const ModelMesh& mesh, const glm::mat4& toWorld, const glm::vec3& from,
                                     const glm::vec3& to) {
    if (std::abs(glm::determinant(glm::mat3(toWorld))) < 1e-12f) return std::nullopt;  // squashed flat
    const glm::mat4 toMesh = glm::inverse(toWorld);
    const glm::vec3 a(toMesh * glm::vec4(from, 1.0f));
    const glm::vec3 d = glm::vec3(toMesh * glm::vec4(to, 1.0f)) - a;
    if (!EntersBox(a, d, mesh.boundsMin, mesh.boundsMax)) return std::nullopt;
    size_t first = 0, count = mesh.indices.size();
    if (!mesh.levels.empty()) {
        first = std::min<size_t>(mesh.levels[0].firstIndex, mesh.indices.size());
        count = std::min<size_t>(mesh.levels[0].indexCount, mesh.indices.size() - first);
    }
    std::optional<float> best;
    const std::vector<ModelVertex>& v = mesh.vertices;
    for (size_t i = first; i + 3 <= first + count; i += 3) {
        const uint32_t ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
        if (ia >= v.size() || ib >= v.size() || ic >= v.size()) continue;
        if (const auto t = CrossesTriangle(a, d, v[ia].position, v[ib].position, v[ic].position);
            t && (!best || *t < *best))
            best = t;
    }
    return best;
}

void Walk(const Node& node, std::vector<DrawnMesh>& out) {
    if (!node.ActiveInHierarchy() && node.GetScene()) return;
    for (const auto& b : node.Behaviours())
        if (const DrawnMesh drawn = DrawnMesh::Of(b.get())) out.push_back(drawn);
    for (const auto& child : node.Children()) Walk(*child, out);
}

}  // namespace

DrawnMesh DrawnMesh::Of(const Behaviour* behaviour) {
    if (!behaviour || behaviour->IsDestroying()) return {};
    // The role says which renderer it is: no cast to try on every behaviour.
    switch (behaviour->Role()) {
        case RenderRole::Mesh:
            if (const auto* mesh = dynamic_cast<const MeshRenderer*>(behaviour)) return *mesh;
            return {};
        case RenderRole::Model:
            if (const auto* model = dynamic_cast<const ModelRenderer*>(behaviour)) return *model;
            return {};
        default:
            return {};
    }
}

std::vector<DrawnMesh> DrawnMesh::InChildren(const Node& node) {
    std::vector<DrawnMesh> out;
    Walk(node, out);
    return out;
}

bool DrawnMesh::On(const Node& node) {
    for (const auto& b : node.Behaviours())
        if (Of(b.get())) return true;
    return false;
}

const Behaviour& DrawnMesh::Renderer() const {
    CL_ASSERT(*this, "an empty DrawnMesh has no renderer");
    if (mesh_) return *mesh_;
    return *model_;
}

const Node& DrawnMesh::GetNode() const {
    return *Renderer().GetNode();
}

bool DrawnMesh::DrawsSomething() const {
    if (mesh_) return true;
    return model_ && model_->Model() && !model_->Pieces().empty();
}

glm::vec3 DrawnMesh::BoundsMin() const {
    if (mesh_) return mesh_->WorldPlacement().boundsMin;
    return model_ ? model_->WorldPlacement().boundsMin : glm::vec3(0.0f);
}

glm::vec3 DrawnMesh::BoundsMax() const {
    if (mesh_) return mesh_->WorldPlacement().boundsMax;
    return model_ ? model_->WorldPlacement().boundsMax : glm::vec3(0.0f);
}

glm::vec4 DrawnMesh::Color() const {
    if (mesh_) return mesh_->color;
    return model_ ? model_->color : glm::vec4(0.0f);
}

bool DrawnMesh::SeeThrough() const {
    return mesh_ ? mesh_->seeThrough : model_ && model_->seeThrough;
}

float DrawnMesh::DrawnAlpha(float seeThroughAlpha) const {
    const float own = Color().w;
    return SeeThrough() ? own * seeThroughAlpha : own;
}

bool DrawnMesh::CastsShadow() const {
    return mesh_ ? mesh_->castShadow : model_ && model_->castShadow;
}

std::optional<float> DrawnMesh::FirstHit(const glm::vec3& from, const glm::vec3& to) const {
    if (!*this || !DrawsSomething()) return std::nullopt;
    if (mesh_) {
        const MeshRenderer::Placement& at = mesh_->WorldPlacement();
        return EntersBox(from, to - from, at.boundsMin, at.boundsMax);
    }
    const ModelRenderer::Placement& at = model_->WorldPlacement();
    if (!EntersBox(from, to - from, at.boundsMin, at.boundsMax)) return std::nullopt;
    std::optional<float> best;
    for (uint32_t p : model_->Pieces()) {
        const ModelMesh& mesh = model_->Model()->meshes[p];
        // A skin's limbs are wherever its joints put them this frame: its box, with room to
        // move, stands for it.
        const std::optional<float> t = mesh.skin >= 0
                                           ? EntersBox(from, to - from, at.boundsMin, at.boundsMax)
                                           : FirstHitOnPiece(mesh, at.model * mesh.transform, from, to);
        if (t && (!best || *t < *best)) best = t;
    }
    return best;
}

}  // namespace engine
