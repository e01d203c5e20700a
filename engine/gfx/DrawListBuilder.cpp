#include "engine/gfx/DrawListBuilder.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/SceneLighting.h"
#include "engine/gfx/WorldText.h"

namespace engine {
namespace {

// Blob shadows reach a little past the caster's footprint so they show around its base.
constexpr float kShadowSpread = 1.45f;
// Lifted off the surface under the caster so the disc does not fight it for depth.
constexpr float kShadowLift = 0.02f;
// Outline reach, atlas texels (kept below the glyph margin so it never samples a neighbour).
constexpr float kOutlineTexels = 3.5f;
static_assert(kOutlineTexels < FontAtlas::Margin);

bool IsIdentity(const glm::mat4& m) {
    return m == glm::mat4(1.0f);
}

}  // namespace

void DrawListBuilder::Build(Scene& scene, glm::vec2 viewportSize, const UiDrawList& ui, FrameDrawList& out) {
    BuildWorld(scene, viewportSize, out);
    BuildUi(ui, out);
}

void DrawListBuilder::BuildWorld(Scene& scene, glm::vec2 viewportSize, FrameDrawList& out) {
    out_ = &out;
    out.viewportSize = glm::max(viewportSize, glm::vec2(1.0f));
    out.opaque.clear();
    out.transparent.clear();
    out.shadows.clear();
    out.worldGlyphs.clear();
    opaqueIndex_.clear();
    transparent_.clear();
    renderers_.clear();
    texts_.clear();
    effects_.clear();
    camera_ = nullptr;
    lighting_ = nullptr;

    Walk(scene.Root());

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

    for (const MeshRenderer* r : renderers_) {
        const glm::mat4 local = r->LocalMeshMatrix();
        const glm::mat4& world = r->GetNode()->WorldMatrix();
        const glm::mat4 model = IsIdentity(local) ? world : world * local;
        AddMeshInstance(r->mesh, model, r->color);
        if (!r->castShadow || r->color.w <= 0.0f) continue;
        // The footprint is the world box of the mesh bounds seen from above; the blob lies
        // at the bottom of that box, so raised casters shadow what they stand on.
        glm::vec3 bmin, bmax;
        PrimitiveMesh::Bounds(r->mesh, bmin, bmax);
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner((i & 1) ? bmax.x : bmin.x, (i & 2) ? bmax.y : bmin.y,
                                   (i & 4) ? bmax.z : bmin.z);
            const glm::vec3 w = glm::vec3(model * glm::vec4(corner, 1.0f));
            lo = glm::min(lo, w);
            hi = glm::max(hi, w);
        }
        const glm::vec2 radius = glm::vec2(hi.x - lo.x, hi.z - lo.z) * 0.5f * kShadowSpread;
        if (radius.x <= 0.0f || radius.y <= 0.0f) continue;
        ShadowInstance s;
        s.centerRadiusX = {(lo.x + hi.x) * 0.5f, lo.y + kShadowLift, (lo.z + hi.z) * 0.5f, radius.x};
        s.radiusZOpacity = {radius.y, out.lighting.shadowOpacity * std::min(r->color.w, 1.0f), 0.0f, 0.0f};
        out.shadows.push_back(s);
    }
    CollectParticles();
    FinishTransparent();
    for (const WorldText* t : texts_) AddWorldText(*t);
    out_ = nullptr;
}

void DrawListBuilder::Walk(const Node& node) {
    for (const auto& b : node.Behaviours()) {
        if (!b->Enabled() || b->IsDestroying()) continue;
        Behaviour* raw = b.get();
        if (auto* r = dynamic_cast<MeshRenderer*>(raw)) {
            if (r->color.w > 0.0f) renderers_.push_back(r);
        } else if (auto* t = dynamic_cast<WorldText*>(raw)) {
            if (!t->text.empty() && t->color.w > 0.0f) texts_.push_back(t);
        } else if (auto* c = dynamic_cast<Camera*>(raw)) {
            if (!camera_) camera_ = c;
        } else if (auto* l = dynamic_cast<SceneLighting*>(raw)) {
            if (!lighting_) lighting_ = l;
        } else if (auto* p = dynamic_cast<ParticleEffect*>(raw)) {
            if (!p->Particles().empty()) effects_.push_back(p);
        }
    }
    for (const auto& child : node.Children())
        if (child->ActiveInHierarchy() && !child->IsDestroying()) Walk(*child);
}

void DrawListBuilder::AddMeshInstance(const MeshKey& mesh, const glm::mat4& model, glm::vec4 color) {
    CL_ASSERT(out_, "AddMeshInstance outside BuildWorld");
    const MeshInstance instance{model, color};
    if (color.w < 0.999f) {
        const glm::vec3 centre(model[3]);
        // Distance along the view direction (whatever the view's handedness).
        const float depth = glm::dot(centre - out_->cameraPosition, cameraForward_);
        transparent_.push_back({depth, mesh, instance});
        return;
    }
    auto [it, added] = opaqueIndex_.try_emplace(mesh, out_->opaque.size());
    if (added) {
        out_->opaque.emplace_back();
        out_->opaque.back().mesh = mesh;
    }
    out_->opaque[it->second].instances.push_back(instance);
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

void DrawListBuilder::FinishTransparent() {
    // Farthest first; equal depths keep scene order so the picture does not flicker.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const TransparentItem& a, const TransparentItem& b) { return a.depth > b.depth; });
    for (const TransparentItem& item : transparent_) {
        if (out_->transparent.empty() || !(out_->transparent.back().mesh == item.mesh)) {
            out_->transparent.emplace_back();
            out_->transparent.back().mesh = item.mesh;
            out_->transparent.back().transparent = true;
        }
        out_->transparent.back().instances.push_back(item.instance);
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
    const glm::vec2 reach = glm::vec2(kOutlineTexels) / glm::vec2(font_->Width(), font_->Height());
    for (const GlyphQuad& q : glyphs_) {
        WorldGlyphInstance g;
        // Layout y runs down the page; the page's up is `up`.
        g.origin = glm::vec4(at + right * q.p0.x - up * q.p0.y, t.outline ? 1.0f : 0.0f);
        g.axisX = glm::vec4(right * (q.p1.x - q.p0.x), reach.x);
        g.axisY = glm::vec4(-up * (q.p1.y - q.p0.y), reach.y);
        g.uv = {q.uv0, q.uv1};
        g.color = t.color;
        out_->worldGlyphs.push_back(g);
    }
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
        const glm::vec2 reach = glm::vec2(kOutlineTexels) / glm::vec2(font_->Width(), font_->Height());
        const UiInstanceKind kind = t.outline ? UiInstanceKind::OutlinedGlyph : UiInstanceKind::Glyph;
        for (const GlyphQuad& g : glyphs_) {
            UiInstance u;
            u.rect = {g.p0, g.p1 - g.p0};
            u.color = t.color;
            u.uv = {g.uv0, g.uv1};
            u.params = {static_cast<float>(kind), 0.0f, 0.0f, 1.0f};
            u.params2 = {0.0f, reach.x, reach.y, 0.0f};
            out.ui.push_back(u);
        }
    }
    // Quads and glyphs share one shader and one texture: the whole interface is one call.
    if (!out.ui.empty()) out.uiBatches.push_back({0, out.ui.size()});
}

}  // namespace engine
