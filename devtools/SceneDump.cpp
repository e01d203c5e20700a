#include "devtools/SceneDump.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/DrawListBuilder.h"
#include "engine/gfx/DrawnMesh.h"
#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/FrameDrawList.h"
#include "engine/gfx/WorldText.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiSystem.h"
#include "framework/Contact.h"

namespace devtools {
namespace {

/// The font the renderer lays text out with, loaded once for measuring (null when there is
/// none: then no glyph rects are written).
const engine::FontAtlas* MeasuringFont() {
    static const std::unique_ptr<engine::FontAtlas> font = [] {
        std::string reason;
        auto loaded = engine::FontAtlas::Load("", &reason);
        if (!loaded) engine::Log::Warningf("scene dump: no font to measure text with ({})", reason);
        return loaded;
    }();
    return font.get();
}

/// A screen rectangle grown point by point.
struct ScreenBox {
    glm::vec2 min{std::numeric_limits<float>::max()};
    glm::vec2 max{std::numeric_limits<float>::lowest()};
    void Add(glm::vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bool Empty() const { return min.x > max.x; }
    nlohmann::json Json() const {
        if (Empty()) return {0.0f, 0.0f, 0.0f, 0.0f};
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
};

/// Where a world text label lies on screen, laid out as the renderer lays it out.
nlohmann::json LabelOnScreen(const engine::WorldText& label, const engine::Camera* camera,
                             glm::vec2 screenSize) {
    const engine::Node& node = *label.GetNode();
    // A label the renderer left out of the last frame drawn (past the screen's edge, under a HUD
    // control) is not shown, wherever it would lie.
    bool shown = label.IsActiveAndEnabled() && !label.text.empty() && label.color.w > 0.0f && camera &&
                 (!label.screen.placed || label.screen.shown);
    ScreenBox box;
    float px = 0.0f;
    const engine::FontAtlas* font = MeasuringFont();
    if (camera && font) {
        const glm::mat4& world = node.WorldMatrix();
        const glm::vec3 anchor(world * glm::vec4(label.offset, 1.0f));
        glm::vec3 right, up;
        if (label.billboard) {
            const glm::mat4 view = camera->ViewMatrix();
            const float s = node.LossyScale().x;
            right = glm::vec3(view[0][0], view[1][0], view[2][0]) * s;
            up = glm::vec3(view[0][1], view[1][1], view[2][1]) * s;
        } else {
            right = glm::vec3(world * glm::vec4(1, 0, 0, 0));
            up = glm::vec3(world * glm::vec4(0, 0, 1, 0));
        }
        std::vector<engine::GlyphQuad> glyphs;
        font->Layout(label.text, label.size, glm::vec2(0.0f), glm::vec2(0.0f), engine::TextAlign::Center,
                     false, glyphs);
        auto project = [&](glm::vec2 layout) {
            // Layout y runs down the page; the page's up is `up`.
            const glm::vec3 s = camera->WorldToScreen(anchor + right * layout.x - up * layout.y, screenSize);
            if (s.z <= 0.0f) shown = false;
            return glm::vec2(s);
        };
        for (const engine::GlyphQuad& q : glyphs)
            for (glm::vec2 corner : {q.p0, q.p1, glm::vec2(q.p0.x, q.p1.y), glm::vec2(q.p1.x, q.p0.y)})
                box.Add(project(corner));
        px = glm::length(project(glm::vec2(0.0f, -font->LineHeight(label.size))) - project(glm::vec2(0.0f)));
    }
    // The renderer draws a label too small to read at the smallest readable size: its line
    // is then what the last frame laid out.
    if (label.screen.placed && label.screen.shown) px = std::max(px, label.screen.rect.w);
    return {{"rect", box.Json()}, {"px", px}, {"shown", shown && !box.Empty()}};
}

nlohmann::json ColliderOutline(const engine::Collider& collider) {
    const engine::Node& node = *collider.GetNode();
    const glm::mat4& world = node.WorldMatrix();
    const engine::ColliderShape shape = collider.Shape();
    nlohmann::json out = {{"trigger", collider.isTrigger}, {"on", collider.IsSimulated()}};
    const glm::vec3 c = collider.center;
    if (shape.kind == engine::ColliderShape::Kind::Circle) {
        const glm::vec3 centre(world * glm::vec4(c, 1.0f));
        const glm::vec3 scale = node.LossyScale();
        out["center"] = {centre.x, centre.z};
        out["radius"] = shape.radius * std::max(std::abs(scale.x), std::abs(scale.z));
    } else {
        const glm::vec2 h = shape.halfExtents;
        nlohmann::json corners = nlohmann::json::array();
        for (glm::vec2 sign : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            const glm::vec3 p(world * glm::vec4(c.x + sign.x * h.x, c.y, c.z + sign.y * h.y, 1.0f));
            corners.push_back({p.x, p.z});
        }
        out["corners"] = std::move(corners);
    }
    return out;
}

/// The player's body on screen and every mesh or model between it and the camera: what would
/// hide it.
void PlayerCover(const engine::Scene& scene, const engine::Node& player, const engine::Camera* camera,
                 glm::vec2 screenSize, nlohmann::json& entry) {
    if (!camera) return;
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const engine::DrawnMesh& own : engine::DrawnMesh::InChildren(player)) {
        if (!own.DrawsSomething()) continue;
        lo = glm::min(lo, own.BoundsMin());
        hi = glm::max(hi, own.BoundsMax());
    }
    const glm::vec3 middle = lo.x > hi.x ? player.Position() : (lo + hi) * 0.5f;
    const glm::vec3 eye = camera->GetNode()->Position();
    const glm::vec3 screen = camera->WorldToScreen(middle, screenSize);
    entry["screen"] = {screen.x, screen.y};
    std::vector<std::pair<float, nlohmann::json>> cover;
    for (const engine::Behaviour* b : scene.Renderables()) {
        const engine::DrawnMesh drawn = engine::DrawnMesh::Of(b);
        if (!drawn || !drawn.DrawsSomething()) continue;
        const engine::Node* node = b->GetNode();
        if (node == &player || node->IsChildOf(&player)) continue;
        // What stands at the body's own middle (a pad under its feet, the stack it holds)
        // is beside it, not in front of it.
        if (const std::optional<float> t = drawn.FirstHit(eye, middle); t && *t < 0.97f)
            cover.emplace_back(*t, nlohmann::json{{"path", node->Path()},
                                                  {"alpha", drawn.DrawnAlpha(camera->seeThroughAlpha)}});
    }
    std::stable_sort(cover.begin(), cover.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    nlohmann::json list = nlohmann::json::array();
    for (auto& [t, item] : cover) list.push_back(std::move(item));
    entry["coveredBy"] = std::move(list);
}

/// The behaviours that make a trigger a place the player stands on to do something: pay-in
/// pads, and the hand-off spots (drop-off, pick-up mats, shelves' goods areas, a tree's area, a
/// counter's work spot). A trigger forwarder counts by the name the scene gives its pads.
constexpr std::array<std::string_view, 10> PadBehaviours{
    "CocoaBaseTrigger",         "disintegratorControl", "ProcessControl",     "FactoryLockTrigger",
    "FactoryLockTriggerNormal", "FactoryUnLockTrigger", "DisplaySignTrigger", "DisplayGoodsSignTrigger",
    "DisplayGoodsRoot",         "CounterLockTrigger"};
constexpr std::array<std::string_view, 2> PadProxyNames{"upgradeSign", "work"};

bool IsPad(const engine::Node& node) {
    for (const auto& b : node.Behaviours()) {
        const std::string type = b->TypeName();
        if (std::find(PadBehaviours.begin(), PadBehaviours.end(), type) != PadBehaviours.end()) return true;
        if (type == "TriggerProxy" &&
            std::find(PadProxyNames.begin(), PadProxyNames.end(), node.Name()) != PadProxyNames.end())
            return true;
    }
    return false;
}

/// World rectangle [minX, minZ, maxX, maxZ] on the ground plane.
struct Rect {
    float minX = std::numeric_limits<float>::max(), minZ = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxZ = maxX;
    bool Empty() const { return minX > maxX; }
    void Add(float x, float z) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
    }
    nlohmann::json Json() const { return {minX, minZ, maxX, maxZ}; }
};

/// Adds the collider's outline on the ground plane (a circle by the square around it).
void AddOutline(const engine::Node& node, const engine::Collider& collider, Rect& rect) {
    const engine::ColliderShape shape = collider.Shape();
    if (shape.kind == engine::ColliderShape::Kind::Circle) {
        const glm::vec3 c = node.TransformPoint(collider.center);
        const glm::vec3 x = node.TransformPoint(collider.center + glm::vec3(shape.radius, 0, 0)) - c;
        const glm::vec3 z = node.TransformPoint(collider.center + glm::vec3(0, 0, shape.radius)) - c;
        const float r = std::max(glm::length(glm::vec2(x.x, x.z)), glm::length(glm::vec2(z.x, z.z)));
        rect.Add(c.x - r, c.z - r);
        rect.Add(c.x + r, c.z + r);
        return;
    }
    for (const float sx : {-1.0f, 1.0f})
        for (const float sz : {-1.0f, 1.0f}) {
            const glm::vec3 local =
                collider.center + glm::vec3(sx * shape.halfExtents.x, 0, sz * shape.halfExtents.y);
            const glm::vec3 w = node.TransformPoint(local);
            rect.Add(w.x, w.z);
        }
}

void Collect(const engine::Scene& scene, const engine::Node& node, const engine::Camera* camera,
             glm::vec2 screenSize, nlohmann::json& out) {
    for (const auto& child : node.Children()) {
        const glm::vec3 p = child->Position();
        nlohmann::json entry = {{"path", child->Path()},
                                {"active", child->ActiveInHierarchy()},
                                {"position", {p.x, p.y, p.z}},
                                {"tag", child->tag},
                                {"layer", child->layer}};
        if (const auto* label = child->GetComponent<engine::WorldText>()) {
            entry["text"] = label->text;
            entry["label"] = LabelOnScreen(*label, camera, screenSize);
        }
        if (const auto* collider = child->GetComponent<engine::Collider>()) {
            entry["collider"] = ColliderOutline(*collider);
            nlohmann::json types = nlohmann::json::array();
            for (const auto& b : child->Behaviours()) types.push_back(b->TypeName());
            entry["behaviours"] = std::move(types);
        }
        if (child->tag == Contact::PlayerTag && child->layer == Contact::PlayerLayer &&
            child->ActiveInHierarchy())
            PlayerCover(scene, *child, camera, screenSize, entry);
        Rect trigger, solid;
        for (const engine::Collider* c : child->GetComponents<engine::Collider>())
            if (c->Enabled()) AddOutline(*child, *c, c->isTrigger ? trigger : solid);
        if (!trigger.Empty()) {
            entry["trigger"] = trigger.Json();
            if (IsPad(*child)) entry["pad"] = true;
        }
        if (!solid.Empty()) entry["solid"] = solid.Json();
        if (const auto* label = child->GetComponent<engine::WorldText>()) {
            // A label the renderer left out (past the screen's safe area, under a HUD control)
            // has `labelShown` false; its screen rectangle is the one it would have had. Only a
            // label the renderer looks at (active, with something to show) has a placement of
            // the last frame.
            const auto& placed = label->screen;
            const bool drawable = child->ActiveInHierarchy() && label->Enabled() && !label->text.empty() &&
                                  label->color.w > 0.0f;
            if (placed.placed && drawable) {
                entry["labelShown"] = placed.shown;
                entry["screenRect"] = {placed.rect.x, placed.rect.y, placed.rect.z, placed.rect.w};
            }
        }
        // Meshes and models the renderer drew see-through last frame, standing between the
        // camera and the player.
        if (child->ActiveInHierarchy())
            for (const auto& b : child->Behaviours())
                if (const engine::DrawnMesh drawn = engine::DrawnMesh::Of(b.get());
                    drawn && drawn.SeeThrough()) {
                    entry["seeThrough"] = true;
                    break;
                }
        out.push_back(std::move(entry));
        Collect(scene, *child, camera, screenSize, out);
    }
}

/// Lays one frame out as the renderer would (CPU only, no GL), so that what the dump reports of
/// world labels left out and meshes drawn see-through is the renderer's own decision, in a
/// headless run too (which never draws).
void LayOutFrame(engine::Scene& scene, glm::vec2 screenSize) {
    const engine::FontAtlas* font = MeasuringFont();
    if (!font) return;
    engine::UiDrawList ui;
    if (auto* system = scene.GetSystem<engine::UiSystem>()) system->BuildDrawList(ui, screenSize);
    engine::DrawListBuilder builder(font);
    engine::FrameDrawList frame;
    builder.Build(scene, screenSize, ui, frame);
}

}  // namespace

nlohmann::json SceneDump::Nodes(engine::Scene& scene, glm::vec2 screenSize) {
    LayOutFrame(scene, screenSize);
    nlohmann::json out = nlohmann::json::array();
    Collect(scene, scene.Root(), scene.FindComponent<engine::Camera>(), screenSize, out);
    return out;
}

nlohmann::json SceneDump::Interface(engine::Scene& scene, glm::vec2 screenSize) {
    auto& ui = scene.GetOrAddSystem<engine::UiSystem>();
    nlohmann::json out = ui.DumpJson(scene, screenSize);
    const engine::FontAtlas* font = MeasuringFont();
    if (!font) return out;
    const std::vector<engine::UiNodeInfo> nodes = ui.Dump(scene, screenSize);
    std::vector<engine::GlyphQuad> glyphs;
    for (size_t i = 0; i < nodes.size() && i < out.size(); ++i) {
        const engine::UiNodeInfo& info = nodes[i];
        if (!info.text || info.text->empty()) continue;
        glyphs.clear();
        font->Layout(*info.text, info.fontPixels, info.rect.Min(), info.rect.Size(), info.align, info.wrap,
                     glyphs);
        ScreenBox box;
        for (const engine::GlyphQuad& q : glyphs) {
            box.Add(q.p0);
            box.Add(q.p1);
        }
        out[i]["ink"] = box.Json();
    }
    return out;
}

bool SceneDump::Write(const nlohmann::json& json, const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file << json.dump(1) << '\n';
    if (!file) {
        engine::Log::Errorf("cannot write {}", path);
        return false;
    }
    return true;
}

}  // namespace devtools
