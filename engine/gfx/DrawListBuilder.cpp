#include "engine/gfx/DrawListBuilder.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleEffect.h"
#include "engine/assets/ModelAsset.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ModelRenderer.h"
#include "engine/gfx/SceneLighting.h"
#include "engine/gfx/WorldText.h"

namespace engine {
namespace {

// Blob shadows reach a little past the caster's footprint so they show around its base.
constexpr float kShadowSpread = 1.45f;
// Least blob radius as a share of the caster's height, and the most that rule asks (world units).
constexpr float kShadowHeightShare = 0.28f;
constexpr float kShadowLeastLimit = 0.55f;
// Lifted off the surface under the caster so the disc does not fight it for depth.
constexpr float kShadowLift = 0.02f;
// Outline width beyond the ink, atlas texels (so it grows with the text: about 1/13 of the
// text's size); inside the glyph quad's margin, with room for its one-pixel smoothing.
constexpr float kOutlineTexels = 3.7f;
static_assert(kOutlineTexels < FontAtlas::Margin);

// Whether `a` comes before `b` in a depth-first walk of the tree (a node's own behaviours
// before its children's), which decides among several active cameras or lights.
bool ComesFirst(const Behaviour& a, const Behaviour& b) {
    const Node* na = a.GetNode();
    const Node* nb = b.GetNode();
    if (na == nb) {
        for (const auto& x : na->Behaviours()) {
            if (x.get() == &a) return true;
            if (x.get() == &b) return false;
        }
        return false;
    }
    std::vector<const Node*> pa, pb;
    for (const Node* n = na; n; n = n->Parent()) pa.push_back(n);
    for (const Node* n = nb; n; n = n->Parent()) pb.push_back(n);
    // Down from the root while the two chains agree.
    auto ia = pa.rbegin(), ib = pb.rbegin();
    while (ia != pa.rend() && ib != pb.rend() && *ia == *ib) ++ia, ++ib;
    if (ia == pa.rend()) return true;   // a's node is an ancestor of b's
    if (ib == pb.rend()) return false;  // and the other way round
    return (*ia)->SiblingIndex() < (*ib)->SiblingIndex();
}

// Closer than this outside a plane still counts as inside (float noise at the view's edges).
constexpr float kCullMargin = 1e-3f;

}  // namespace

bool DrawListBuilder::Frustum::Excludes(const glm::vec3& min, const glm::vec3& max) const {
    for (const glm::vec4& p : planes) {
        // The box corner farthest along the plane's inward normal.
        const glm::vec3 far(p.x >= 0 ? max.x : min.x, p.y >= 0 ? max.y : min.y, p.z >= 0 ? max.z : min.z);
        if (glm::dot(glm::vec3(p), far) + p.w < -kCullMargin) return true;
    }
    return false;
}

void DrawListBuilder::Build(Scene& scene, glm::vec2 viewportSize, const UiDrawList& ui, FrameDrawList& out) {
    hudRects_.clear();
    // A quad this faint is a touch area's or a fading cover's, not a control one reads.
    constexpr float kSeenAlpha = 0.2f;
    for (const UiDrawItem& item : ui)
        if (item.kind == UiDrawItem::Kind::Quad && !item.inWorld && item.quad.color.w >= kSeenAlpha)
            hudRects_.push_back(glm::vec4(item.quad.position, item.quad.position + item.quad.size));
    BuildWorld(scene, viewportSize, out);
    hudRects_.clear();
    BuildUi(ui, out);
}

void DrawListBuilder::BuildWorld(Scene& scene, glm::vec2 viewportSize, FrameDrawList& out) {
    out_ = &out;
    out.viewportSize = glm::max(viewportSize, glm::vec2(1.0f));
    viewport_ = out.viewportSize;
    out.opaque.clear();
    out.transparent.clear();
    out.shadows.clear();
    out.worldGlyphs.clear();
    out.skinTexels.clear();
    opaqueIndex_.clear();
    modelIndex_.clear();
    transparent_.clear();
    renderers_.clear();
    models_.clear();
    texts_.clear();
    effects_.clear();
    camera_ = nullptr;
    lighting_ = nullptr;

    culled_ = 0;
    Gather(scene);

    out.lighting = lighting_ ? lighting_->settings : LightSettings{};
    out.hasCamera = camera_ != nullptr;
    if (camera_) {
        out.view = camera_->ViewMatrix();
        out.projection = camera_->ProjectionMatrix(out.viewportSize.x / out.viewportSize.y);
        out.cameraPosition = camera_->GetNode()->Position();
        cameraForward_ = camera_->GetNode()->Forward();
    } else {
        cameraForward_ = glm::vec3(0, 0, 1);
        out.view = glm::mat4(1.0f);
        out.projection = glm::mat4(1.0f);
        out.cameraPosition = glm::vec3(0.0f);
    }
    // Gribb and Hartmann: each clip plane is the last row of view-projection plus or minus one
    // of the others (GL clip depth runs from -w to w).
    const glm::mat4 vp = out.projection * out.view;
    const glm::vec4 w(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
    for (int i = 0; i < 3; ++i) {
        const glm::vec4 row(vp[0][i], vp[1][i], vp[2][i], vp[3][i]);
        for (int side = 0; side < 2; ++side) {
            const glm::vec4 p = side == 0 ? w + row : w - row;
            const float len = glm::length(glm::vec3(p));
            frustum_.planes[i * 2 + side] = len > 0.0f ? p / len : glm::vec4(0, 0, 0, 1);
        }
    }

    SightLines();
    for (const MeshRenderer* r : renderers_) AddRenderer(*r);
    for (const ModelRenderer* r : models_) AddModel(*r);
    CollectParticles();
    if (options_.frontToBack) SortOpaque();
    FinishTransparent();
    for (const WorldText* t : texts_) AddWorldText(*t);
    out_ = nullptr;
}

void DrawListBuilder::Gather(const Scene& scene) {
    // The scene lists exactly the enabled renderables on active nodes, and the role says what
    // each one is: no tree walk and no casts to try.
    for (Behaviour* b : scene.Renderables()) {
        if (!b || b->IsDestroying()) continue;
        switch (b->Role()) {
            case RenderRole::Mesh: {
                const auto* r = static_cast<const MeshRenderer*>(b);
                if (r->color.w > 0.0f) renderers_.push_back(r);
                break;
            }
            case RenderRole::Model: {
                const auto* r = static_cast<const ModelRenderer*>(b);
                if (r->color.w > 0.0f && r->Model() && !r->Pieces().empty()) models_.push_back(r);
                break;
            }
            case RenderRole::WorldText: {
                const auto* t = static_cast<const WorldText*>(b);
                if (!t->text.empty() && t->color.w > 0.0f) texts_.push_back(t);
                break;
            }
            case RenderRole::Camera:
                if (!camera_ || ComesFirst(*b, *camera_)) camera_ = static_cast<const Camera*>(b);
                break;
            case RenderRole::Lighting:
                if (!lighting_ || ComesFirst(*b, *lighting_))
                    lighting_ = static_cast<const SceneLighting*>(b);
                break;
            case RenderRole::Particles: {
                const auto* p = static_cast<const ParticleEffect*>(b);
                if (!p->Particles().empty()) effects_.push_back(p);
                break;
            }
            case RenderRole::None:
                break;
        }
    }
}

float DrawListBuilder::NearDepth(const glm::vec3& lo, const glm::vec3& hi) const {
    const glm::vec3 centre = (lo + hi) * 0.5f;
    const glm::vec3 half = (hi - lo) * 0.5f;
    return glm::dot(centre - out_->cameraPosition, cameraForward_) - glm::dot(half, glm::abs(cameraForward_));
}

void DrawListBuilder::AddRenderer(const MeshRenderer& r) {
    const MeshRenderer::Placement& place = r.WorldPlacement();
    const bool cull = options_.cull && camera_;
    if (cull && frustum_.Excludes(place.boundsMin, place.boundsMax)) {
        ++culled_;
        r.seeThrough = false;
    } else {
        const float nearDepth = NearDepth(place.boundsMin, place.boundsMax);
        MeshKey mesh = r.mesh;
        if (options_.levelOfDetail && camera_ && PrimitiveMesh::MaxDetail(mesh.shape) > 0) {
            const float pixelsPerWorld =
                out_->viewportSize.y * 0.5f * out_->projection[1][1] / std::max(nearDepth, camera_->nearClip);
            mesh = PrimitiveMesh::ForScreenSize(mesh, pixelsPerWorld * place.unitScale,
                                                options_.detailTolerance * r.detailTolerance);
        }
        glm::vec4 color = r.color;
        r.seeThrough = !sight_.empty() && CoversTheCharacter(*r.GetNode(), place.boundsMin, place.boundsMax);
        if (r.seeThrough) color.w *= camera_->seeThroughAlpha;
        AddInstance(mesh, place.model, color, nearDepth, r.seeThrough);
    }
    if (r.castShadow) AddShadow(place.boundsMin, place.boundsMax, r.color.w);
}

void DrawListBuilder::AddModel(const ModelRenderer& r) {
    const ModelRenderer::Placement& place = r.WorldPlacement();
    if (options_.cull && camera_ && frustum_.Excludes(place.boundsMin, place.boundsMax)) {
        ++culled_;
        r.seeThrough = false;
    } else {
        const float nearDepth = NearDepth(place.boundsMin, place.boundsMax);
        glm::vec4 color = r.color;
        r.seeThrough = !sight_.empty() && CoversTheCharacter(*r.GetNode(), place.boundsMin, place.boundsMax);
        if (r.seeThrough) color.w *= camera_->seeThroughAlpha;
        const ModelAsset& model = *r.Model();
        const bool levels = options_.levelOfDetail && camera_;
        const float pixelsPerUnit = levels ? out_->viewportSize.y * 0.5f * out_->projection[1][1] /
                                                 std::max(nearDepth, camera_->nearClip) * place.unitScale
                                           : 0.0f;
        // Each skin's joints are posed once for all the pieces it moves.
        skinBases_.assign(model.skins.size(), -1);
        for (uint32_t p : r.Pieces()) {
            const ModelMesh& mesh = model.meshes[p];
            MeshInstance instance{place.model * mesh.transform, color, -1};
            if (mesh.skin >= 0) {
                int32_t& base = skinBases_[static_cast<size_t>(mesh.skin)];
                if (base < 0) {
                    base = static_cast<int32_t>(out_->skinTexels.size());
                    joints_.clear();
                    r.AppendSkinMatrices(mesh.skin, joints_);
                    for (const glm::mat4& j : joints_)
                        for (int row = 0; row < 3; ++row)
                            out_->skinTexels.emplace_back(j[0][row], j[1][row], j[2][row], j[3][row]);
                }
                instance.skinBase = base;
            }
            const uint8_t level =
                levels ? mesh.LevelForScreenSize(pixelsPerUnit, options_.detailTolerance * r.detailTolerance)
                       : 0;
            AddModelInstance(mesh, level, instance, nearDepth, r.seeThrough);
        }
    }
    if (r.castShadow) AddShadow(place.restMin, place.restMax, r.color.w);
}

void DrawListBuilder::AddShadow(const glm::vec3& lo, const glm::vec3& hi, float alpha) {
    if (alpha <= 0.0f) return;
    // The footprint is the world box of the mesh bounds seen from above; the blob lies at the
    // bottom of that box, so raised casters shadow what they stand on.
    // A slim upright caster (a character, a post) still shows a blob round its foot.
    const float least = std::min((hi.y - lo.y) * kShadowHeightShare, kShadowLeastLimit);
    const glm::vec2 radius = glm::max(glm::vec2(hi.x - lo.x, hi.z - lo.z) * 0.5f * kShadowSpread, least);
    if (radius.x <= 0.0f || radius.y <= 0.0f) return;
    ShadowInstance s;
    // A caster standing in a floor slab shadows the slab's top.
    const float under = std::max(lo.y, out_->lighting.shadowFloor);
    s.centerRadiusX = {(lo.x + hi.x) * 0.5f, under + kShadowLift, (lo.z + hi.z) * 0.5f, radius.x};
    s.radiusZOpacity = {radius.y, out_->lighting.shadowOpacity * std::min(alpha, 1.0f), 0.0f, 0.0f};
    // The sun throws the caster's top away from itself by its height over its steepness.
    const LightSettings& light = out_->lighting;
    if (light.sunDirection.y < -1e-3f) {
        const glm::vec2 slope = glm::vec2(light.sunDirection.x, light.sunDirection.z) / -light.sunDirection.y;
        s.cast = glm::vec4(slope * (hi.y - lo.y) * light.shadowThrow, 0.0f, 0.0f);
    }
    // The blob reaches past its caster, so it is tested on its own: a caster just outside
    // the view may still shadow the ground inside it.
    if (options_.cull && camera_) {
        const glm::vec3 c(s.centerRadiusX);
        const glm::vec3 half(radius.x, 0.0f, radius.y);
        const glm::vec3 thrown = c + glm::vec3(s.cast.x, 0.0f, s.cast.y);
        if (frustum_.Excludes(glm::min(c, thrown) - half, glm::max(c, thrown) + half)) return;
    }
    out_->shadows.push_back(s);
}

void DrawListBuilder::SightLines() {
    sight_.clear();
    sightOf_ = camera_ ? camera_->keepInSight.Get() : nullptr;
    if (!sightOf_ || !sightOf_->ActiveInHierarchy()) {
        sightOf_ = nullptr;
        return;
    }
    // Feet, middle and head of a character about 1.8 m tall; each line stops short of it so
    // that what it stands on or beside (a pad, the table it serves at) is not counted.
    constexpr float kHeights[] = {0.4f, 1.0f, 1.7f};
    constexpr float kShortOf = 0.7f;
    const glm::vec3 eye = out_->cameraPosition;
    for (float h : kHeights) {
        const glm::vec3 target = sightOf_->Position() + glm::vec3(0.0f, h, 0.0f);
        const float length = glm::distance(eye, target);
        if (length <= kShortOf) continue;
        sight_.push_back({eye, eye + (target - eye) * ((length - kShortOf) / length)});
    }
}

bool DrawListBuilder::CoversTheCharacter(const Node& node, const glm::vec3& min, const glm::vec3& max) const {
    // The lines run through the character's middle; a box grown by its half width meets them
    // wherever it covers any of the body, not only its centre line.
    constexpr float kHalfWidth = 0.3f;
    const glm::vec3 lo = min - glm::vec3(kHalfWidth);
    const glm::vec3 hi = max + glm::vec3(kHalfWidth);
    bool hit = false;
    for (const Segment& s : sight_) {
        // Slabs: the part of the segment inside each pair of box faces, intersected.
        const glm::vec3 d = s.to - s.from;
        float t0 = 0.0f, t1 = 1.0f;
        for (int i = 0; i < 3 && t0 <= t1; ++i) {
            if (std::abs(d[i]) < 1e-6f) {
                if (s.from[i] < lo[i] || s.from[i] > hi[i]) t0 = 2.0f;
                continue;
            }
            float a = (lo[i] - s.from[i]) / d[i];
            float b = (hi[i] - s.from[i]) / d[i];
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
        }
        if (t0 <= t1) {
            hit = true;
            break;
        }
    }
    return hit && !node.IsChildOf(sightOf_) && &node != sightOf_;
}

size_t DrawListBuilder::TrianglesOf(const MeshKey& mesh) {
    auto it = triangles_.find(mesh);
    if (it == triangles_.end())
        it = triangles_.emplace(mesh, PrimitiveMesh::Build(mesh).indices.size() / 3).first;
    return it->second;
}

void DrawListBuilder::SortOpaque() {
    // Keyed by the nearest point of each instance's box: a wide floor comes before what
    // stands on it, as scenes list them, so surfaces that meet at one depth resolve as
    // they did unsorted.
    batchOrder_.clear();
    for (size_t bi = 0; bi < out_->opaque.size(); ++bi) {
        MeshBatch& b = out_->opaque[bi];
        const std::vector<float>& near = opaqueNear_[bi];
        order_.clear();
        for (size_t i = 0; i < b.instances.size(); ++i)
            order_.emplace_back(near[i], static_cast<uint32_t>(i));
        // The index breaks ties: equal depths keep scene order.
        std::sort(order_.begin(), order_.end());
        sorted_.clear();
        for (const auto& o : order_) sorted_.push_back(b.instances[o.second]);
        b.instances.swap(sorted_);
        batchOrder_.emplace_back(order_.front().first, static_cast<uint32_t>(bi));
    }
    std::sort(batchOrder_.begin(), batchOrder_.end());
    sortedBatches_.clear();
    for (const auto& o : batchOrder_) sortedBatches_.push_back(std::move(out_->opaque[o.second]));
    out_->opaque.swap(sortedBatches_);
    opaqueIndex_.clear();  // the batches have moved
    modelIndex_.clear();
}

void DrawListBuilder::AddMeshInstance(const MeshKey& mesh, const glm::mat4& model, glm::vec4 color) {
    AddInstance(mesh, model, color, glm::dot(glm::vec3(model[3]) - out_->cameraPosition, cameraForward_));
}

void DrawListBuilder::AddInstance(const MeshKey& mesh, const glm::mat4& model, glm::vec4 color,
                                  float nearDepth, bool seeThrough) {
    CL_ASSERT(out_, "AddMeshInstance outside BuildWorld");
    const MeshInstance instance{model, color, -1};
    if (color.w < 0.999f) {
        const glm::vec3 centre(model[3]);
        // Distance along the view direction (whatever the view's handedness).
        const float depth = glm::dot(centre - out_->cameraPosition, cameraForward_);
        transparent_.push_back({depth, mesh, nullptr, 0, seeThrough, instance});
        return;
    }
    auto [it, added] = opaqueIndex_.try_emplace(mesh, out_->opaque.size());
    if (added) {
        out_->opaque.emplace_back();
        out_->opaque.back().mesh = mesh;
        out_->opaque.back().trianglesPerInstance = TrianglesOf(mesh);
        if (opaqueNear_.size() < out_->opaque.size()) opaqueNear_.resize(out_->opaque.size());
        opaqueNear_[it->second].clear();
    }
    out_->opaque[it->second].instances.push_back(instance);
    opaqueNear_[it->second].push_back(nearDepth);
}

void DrawListBuilder::AddModelInstance(const ModelMesh& mesh, uint8_t level, const MeshInstance& instance,
                                       float nearDepth, bool seeThrough) {
    if (instance.color.w < 0.999f) {
        const float depth = glm::dot(glm::vec3(instance.model[3]) - out_->cameraPosition, cameraForward_);
        transparent_.push_back({depth, MeshKey{}, &mesh, level, seeThrough, instance});
        return;
    }
    auto [it, added] = modelIndex_.try_emplace(ModelKey(mesh.id, level), out_->opaque.size());
    if (added) {
        out_->opaque.emplace_back();
        MeshBatch& b = out_->opaque.back();
        b.model = &mesh;
        b.level = level;
        b.trianglesPerInstance = mesh.TriangleCount(level);
        if (opaqueNear_.size() < out_->opaque.size()) opaqueNear_.resize(out_->opaque.size());
        opaqueNear_[it->second].clear();
    }
    out_->opaque[it->second].instances.push_back(instance);
    opaqueNear_[it->second].push_back(nearDepth);
}

void DrawListBuilder::CollectParticles() {
    // Particles are small lit cubes: one shared mesh, so all of them batch together.
    MeshKey cube;
    cube.shape = MeshShape::Box;
    cube.size = glm::vec3(1.0f);
    cube = cube.Normalized();
    for (const ParticleEffect* effect : effects_)
        for (const Particle& p : effect->Particles()) {
            if (p.size <= 0.0f || p.color.w <= 0.0f) continue;
            glm::mat4 m(p.size);
            m[3] = glm::vec4(p.position, 1.0f);
            AddMeshInstance(cube, m, p.color);
        }
}

uint32_t DrawListBuilder::GhostGroupOf(const TransparentItem& item) {
    const auto next = static_cast<uint32_t>(ghostGroupsUsed_);
    const uint32_t group =
        item.model ? ghostModels_.try_emplace(ModelKey(item.model->id, item.level), next).first->second
                   : ghostShapes_.try_emplace(PrimitiveMesh::SharedOf(item.mesh).key, next).first->second;
    if (group == next) {
        if (ghostGroups_.size() <= ghostGroupsUsed_) ghostGroups_.emplace_back();
        ghostGroups_[ghostGroupsUsed_++].clear();
    }
    return group;
}

void DrawListBuilder::FinishTransparent() {
    // Farthest first; equal depths keep scene order so the picture does not flicker.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const TransparentItem& a, const TransparentItem& b) { return a.depth > b.depth; });
    ghostModels_.clear();
    ghostShapes_.clear();
    ghostGroupsUsed_ = 0;
    ghostGroupOfItem_.assign(transparent_.size(), 0);
    for (uint32_t i = 0; i < transparent_.size(); ++i)
        if (transparent_[i].seeThrough) {
            const uint32_t group = GhostGroupOf(transparent_[i]);
            ghostGroupOfItem_[i] = group;
            ghostGroups_[group].push_back(i);
        }
    // Runs of one mesh join; primitive runs that share a mesh are joined into one draw later
    // (GroupMeshDraws) as long as they stand next to each other.
    const auto append = [this](const TransparentItem& item) {
        const MeshBatch* last = out_->transparent.empty() ? nullptr : &out_->transparent.back();
        if (!last || last->model != item.model || last->level != item.level ||
            (!item.model && !(last->mesh == item.mesh))) {
            MeshBatch& b = out_->transparent.emplace_back();
            b.mesh = item.mesh;
            b.model = item.model;
            b.level = item.level;
            b.transparent = true;
            b.trianglesPerInstance =
                item.model ? item.model->TriangleCount(item.level) : TrianglesOf(item.mesh);
        }
        out_->transparent.back().instances.push_back(item.instance);
    };
    for (uint32_t i = 0; i < transparent_.size(); ++i) {
        if (!transparent_[i].seeThrough) {
            append(transparent_[i]);
            continue;
        }
        // A see-through group is drawn whole at its nearest member, the last of it in this order.
        const std::vector<uint32_t>& group = ghostGroups_[ghostGroupOfItem_[i]];
        if (group.back() != i) continue;
        for (uint32_t member : group) append(transparent_[member]);
    }
}

glm::vec3 DrawListBuilder::InFrontOfItsBoard(const glm::vec3& anchor, const glm::vec3& up) const {
    // A billboard faces the camera, so under a pitched camera its upper half leans away from
    // it, into the sign or board it is written on. Pull it along the ray to the camera until
    // its top stands in front of the upright plane through its anchor: it stays on the same
    // pixels and no board it sits on can cut it.
    float top = 0.0f;  // layout units above the anchor (layout y runs down)
    for (const GlyphQuad& q : glyphs_) top = std::max({top, -q.p0.y, -q.p1.y});
    const glm::vec3 away = anchor - out_->cameraPosition;
    const glm::vec3 level(away.x, 0.0f, away.z);
    const float levelLength = glm::length(level);
    const float distance = glm::length(away);
    if (top <= 0.0f || levelLength < 1e-4f || distance < 1e-4f) return anchor;
    const glm::vec3 h = level / levelLength;    // upright board's normal, away from us
    const float lean = top * glm::dot(up, h);   // how far the top leans back
    const float gain = levelLength / distance;  // level share of a pull to the camera
    if (lean <= 0.0f) return anchor;
    const float pull = std::min(lean / std::max(gain, 0.2f), distance * 0.5f);
    return anchor - away / distance * pull;
}

void DrawListBuilder::AddWorldText(const WorldText& t) {
    if (!font_) {
        if (!warnedNoFont_) Log::Warning("renderer: no font loaded, world text is not drawn");
        warnedNoFont_ = true;
        return;
    }
    const Node& node = *t.GetNode();
    const glm::mat4& world = node.WorldMatrix();
    const glm::vec3 anchor(world * glm::vec4(t.offset, 1.0f));
    glm::vec3 right, up;
    if (t.billboard) {
        const float s = node.LossyScale().x;
        right = glm::vec3(out_->view[0][0], out_->view[1][0], out_->view[2][0]) * s;
        up = glm::vec3(out_->view[0][1], out_->view[1][1], out_->view[2][1]) * s;
    } else {
        right = glm::vec3(world * glm::vec4(1, 0, 0, 0));
        up = glm::vec3(world * glm::vec4(0, 0, 1, 0));
    }
    glyphs_.clear();
    font_->Layout(t.text, t.size, glm::vec2(0.0f), glm::vec2(0.0f), TextAlign::Center, false, glyphs_);
    const glm::vec3 at = t.billboard ? InFrontOfItsBoard(anchor, up) : anchor;
    WorldText::ScreenPlacement& placed = t.screen;
    placed.placed = true;
    glm::vec4 box;
    if (camera_ && GlyphsOnScreen(at, right, up, box)) {
        // A label too small to read is drawn at the smallest readable size about its anchor.
        const LabelRules& rules = labels_;
        const float minPixels = rules.minTextPixels * viewport_.y / std::max(rules.referenceHeight, 1.0f);
        const glm::vec3 a = ToScreen(at);
        const glm::vec3 b = ToScreen(at + up * t.size);
        float pixels = glm::distance(glm::vec2(a), glm::vec2(b));
        if (pixels > 1e-3f && pixels < minPixels) {
            const float grow = minPixels / pixels;
            right *= grow;
            up *= grow;
            pixels = minPixels;
            GlyphsOnScreen(at, right, up, box);
        }
        // The box is the ink's width and at least one line high (a label of low letters
        // still takes a line).
        const float missing = pixels - (box.w - box.y);
        if (missing > 0.0f) {
            box.y -= missing * 0.5f;
            box.w += missing * 0.5f;
        }
        placed.rect = glm::vec4(box.x, box.y, box.z - box.x, box.w - box.y);
        placed.shown = LabelAllowed(box);
    } else {
        placed.rect = glm::vec4(0.0f);
        placed.shown = false;
    }
    if (!placed.shown) return;
    for (const GlyphQuad& q : glyphs_) {
        WorldGlyphInstance g;
        // Layout y runs down the page; the page's up is `up`.
        g.origin = glm::vec4(at + right * q.p0.x - up * q.p0.y, t.outline ? 1.0f : 0.0f);
        g.axisX = glm::vec4(right * (q.p1.x - q.p0.x), kOutlineTexels);
        g.axisY = glm::vec4(-up * (q.p1.y - q.p0.y), 0.0f);
        g.uv = {q.uv0, q.uv1};
        g.color = t.color;
        out_->worldGlyphs.push_back(g);
    }
}

glm::vec3 DrawListBuilder::ToScreen(const glm::vec3& world) const {
    // As Camera::WorldToScreen, with this frame's matrices.
    const glm::vec4 view = out_->view * glm::vec4(world, 1.0f);
    const glm::vec4 clip = out_->projection * view;
    if (std::abs(clip.w) < 1e-6f) return {0.0f, 0.0f, -1.0f};
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * viewport_.x, (0.5f - ndc.y * 0.5f) * viewport_.y, view.z};
}

bool DrawListBuilder::GlyphsOnScreen(const glm::vec3& at, const glm::vec3& right, const glm::vec3& up,
                                     glm::vec4& rect) const {
    if (glyphs_.empty()) return false;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const GlyphQuad& q : glyphs_) {
        lo = glm::min(lo, glm::min(q.p0, q.p1));
        hi = glm::max(hi, glm::max(q.p0, q.p1));
    }
    glm::vec2 min(1e9f), max(-1e9f);
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y);
        const glm::vec3 s = ToScreen(at + right * c.x - up * c.y);
        if (s.z <= 0.0f) return false;
        min = glm::min(min, glm::vec2(s));
        max = glm::max(max, glm::vec2(s));
    }
    rect = glm::vec4(min, max);
    return true;
}

bool DrawListBuilder::LabelAllowed(const glm::vec4& rect) const {
    const float margin = labels_.edgeMargin * viewport_.x;
    if (rect.x < margin || rect.y < margin || rect.z > viewport_.x - margin || rect.w > viewport_.y - margin)
        return false;
    for (const glm::vec4& hud : hudRects_)
        if (rect.x < hud.z && rect.z > hud.x && rect.y < hud.w && rect.w > hud.y) return false;
    return true;
}

void DrawListBuilder::BuildUi(const UiDrawList& ui, FrameDrawList& out) {
    out.ui.clear();
    out.uiBatches.clear();
    for (const UiDrawItem& item : ui) {
        if (item.kind == UiDrawItem::Kind::Quad) {
            const UiQuad& q = item.quad;
            if (q.color.w <= 0.0f || q.size.x <= 0.0f || q.size.y <= 0.0f) continue;
            if (q.fill != FillMethod::None && q.fillAmount <= 0.0f) continue;
            UiInstance u;
            u.rect = {q.position, q.size};
            u.color = q.color;
            u.params = {static_cast<float>(UiInstanceKind::RoundedRect), std::max(q.cornerRadius, 0.0f),
                        static_cast<float>(q.fill), std::clamp(q.fillAmount, 0.0f, 1.0f)};
            u.params2 = {glm::radians(q.rotation), 0.0f, 0.0f, 0.0f};
            out.ui.push_back(u);
            continue;
        }
        const UiText& t = item.text;
        if (t.text.empty() || t.color.w <= 0.0f) continue;
        if (!font_) {
            if (!warnedNoFont_) Log::Warning("renderer: no font loaded, interface text is not drawn");
            warnedNoFont_ = true;
            continue;
        }
        glyphs_.clear();
        font_->Layout(t.text, t.fontSize, t.position, t.size, t.align, t.wrap, glyphs_);
        const UiInstanceKind kind = t.outline ? UiInstanceKind::OutlinedGlyph : UiInstanceKind::Glyph;
        for (const GlyphQuad& g : glyphs_) {
            UiInstance u;
            u.rect = {g.p0, g.p1 - g.p0};
            u.color = t.color;
            u.uv = {g.uv0, g.uv1};
            u.params = {static_cast<float>(kind), 0.0f, 0.0f, 1.0f};
            u.params2 = {0.0f, kOutlineTexels, 0.0f, 0.0f};
            out.ui.push_back(u);
        }
    }
    // Quads and glyphs share one shader and one texture: the whole interface is one call.
    if (!out.ui.empty()) out.uiBatches.push_back({0, out.ui.size()});
}

}  // namespace engine
