#include "support/LayoutRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace testing_support {
namespace {

/// The player's own body: the node the pads take for the player.
constexpr const char* PlayerTag = "Player";
constexpr int PlayerLayer = 11;
/// Pixels a rect may poke past an edge or into a control before it counts (rounding).
constexpr float Slack = 0.5f;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    static Rect From(const nlohmann::json& r) {
        if (!r.is_array() || r.size() != 4) return {};
        return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    }
    bool Empty() const { return w <= 0.0f || h <= 0.0f; }
    float Right() const { return x + w; }
    float Bottom() const { return y + h; }
    bool Overlaps(const Rect& o) const {
        return x + Slack < o.Right() && o.x + Slack < Right() && y + Slack < o.Bottom() &&
               o.y + Slack < Bottom();
    }
    std::string Text() const { return fmt::format("[{:.0f}, {:.0f}, {:.0f}x{:.0f}]", x, y, w, h); }
};

/// Something with words on screen: a HUD text, a world label or a text on a world panel.
struct Writing {
    std::string path;
    std::string text;
    Rect rect;
    float px = 0.0f;
    bool world = false;  ///< lies in the world (label or panel), not on the HUD
    size_t order = 0;    ///< interface dump order (drawing order inside a canvas)
};

bool Visible(const nlohmann::json& e) {
    return e.value("active", false) && e.value("alpha", 1.0f) > 0.01f;
}

std::string Quoted(const std::string& text) {
    std::string out = text.substr(0, 40);
    std::replace(out.begin(), out.end(), '\n', ' ');
    return "\"" + out + "\"";
}

/// Every piece of writing shown in the frame.
std::vector<Writing> Writings(const SceneRun& run) {
    std::vector<Writing> out;
    if (run.ui.is_array())
        for (size_t i = 0; i < run.ui.size(); ++i) {
            const auto& e = run.ui[i];
            if (!Visible(e) || e.value("text", "").empty() || !e.contains("ink")) continue;
            Writing w{e.value("path", ""),     e.value("text", ""),     Rect::From(e["ink"]),
                      e.value("fontPx", 0.0f), e.value("world", false), i};
            if (!w.rect.Empty()) out.push_back(std::move(w));
        }
    if (run.scene.is_array())
        for (const auto& e : run.scene) {
            if (!e.contains("label") || !e["label"].value("shown", false)) continue;
            Writing w{e.value("path", ""),
                      e.value("text", ""),
                      Rect::From(e["label"]["rect"]),
                      e["label"].value("px", 0.0f),
                      true,
                      0};
            if (!w.rect.Empty()) out.push_back(std::move(w));
        }
    return out;
}

bool OnScreen(const Rect& r, const SceneRun& run) {
    return r.Right() > 0.0f && r.x < run.width && r.Bottom() > 0.0f && r.y < run.height;
}

struct Control {
    std::string path;
    Rect rect;
    size_t order = 0;
    bool inWindow = false;  ///< lies in a window that stands over the world
};

bool Below(const std::string& path, const std::string& ancestor) {
    return path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 &&
           path[ancestor.size()] == '/';
}

/// The canvas a HUD node is drawn in: the first two parts of its path ("UIRoot/normalCanvas").
std::string CanvasOf(const std::string& path) {
    const size_t first = path.find('/');
    const size_t second = first == std::string::npos ? first : path.find('/', first + 1);
    return path.substr(0, second);
}

std::vector<Control> HudControls(const SceneRun& run, const LookBook& book) {
    std::vector<Control> out;
    if (!run.ui.is_array()) return out;
    for (size_t i = 0; i < run.ui.size(); ++i) {
        const auto& e = run.ui[i];
        if (!Visible(e) || e.value("world", false)) continue;
        const std::string path = e.value("path", "");
        const bool widget =
            std::find(book.hudWidgets.begin(), book.hudWidgets.end(), path) != book.hudWidgets.end();
        if (!e.value("button", false) && !widget) continue;
        const Rect rect = Rect::From(e["rect"]);
        const bool inWindow = std::any_of(book.windows.begin(), book.windows.end(),
                                          [&](const std::string& w) { return path == w || Below(path, w); });
        if (!rect.Empty()) out.push_back({path, rect, i, inWindow});
    }
    return out;
}

struct Pad {
    std::string path;
    GroundShape shape;
    bool on = false;
    bool buysItsPart = false;  ///< a purchase pad of the part it lies in (gone once bought)
};

bool HasBehaviourOf(const nlohmann::json& e, const std::vector<std::string>& types) {
    if (!e.contains("behaviours")) return false;
    for (const auto& type : e["behaviours"])
        if (std::find(types.begin(), types.end(), type.get<std::string>()) != types.end()) return true;
    return false;
}

bool IsPad(const nlohmann::json& e, const LookBook& book) {
    return e.contains("collider") && e["collider"].value("trigger", false) &&
           HasBehaviourOf(e, book.padBehaviours);
}

std::vector<Pad> Pads(const SceneRun& run, const LookBook& book) {
    std::vector<Pad> out;
    if (!run.scene.is_array()) return out;
    for (const auto& e : run.scene)
        if (IsPad(e, book))
            out.push_back({e.value("path", ""), GroundShape::FromDump(e["collider"]),
                           e.value("active", false) && e["collider"].value("on", false),
                           HasBehaviourOf(e, book.purchasePads)});
    return out;
}

/// The player's body radius (its own collider), or a fault when the dump has no player.
float BodyRadius(const SceneRun& run, std::vector<std::string>& faults) {
    if (run.scene.is_array())
        for (const auto& e : run.scene)
            if (e.value("tag", "") == PlayerTag && e.value("layer", 0) == PlayerLayer &&
                e.contains("collider") && !e["collider"].value("trigger", false))
                return e["collider"].value("radius", 0.0f);
    faults.push_back("the scene dump has no player body");
    return 0.0f;
}

float PointSegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

bool InsidePolygon(glm::vec2 p, const std::vector<glm::vec2>& poly) {
    // Convex: inside when on the same side of every edge.
    float sign = 0.0f;
    for (size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross == 0.0f) continue;
        if (sign == 0.0f) sign = cross;
        if ((cross > 0.0f) != (sign > 0.0f)) return false;
    }
    return true;
}

float PointPolygonDistance(glm::vec2 p, const std::vector<glm::vec2>& poly) {
    if (InsidePolygon(p, poly)) return 0.0f;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < poly.size(); ++i)
        best = std::min(best, PointSegmentDistance(p, poly[i], poly[(i + 1) % poly.size()]));
    return best;
}

}  // namespace

GroundShape GroundShape::FromDump(const nlohmann::json& collider) {
    GroundShape shape;
    if (collider.contains("corners")) {
        for (const auto& c : collider["corners"])
            shape.corners.emplace_back(c[0].get<float>(), c[1].get<float>());
    } else if (collider.contains("center")) {
        shape.center = {collider["center"][0].get<float>(), collider["center"][1].get<float>()};
        shape.radius = collider.value("radius", 0.0f);
    }
    return shape;
}

float GroundGap(const GroundShape& a, const GroundShape& b) {
    if (a.corners.empty() && b.corners.empty())
        return std::max(0.0f, glm::length(a.center - b.center) - a.radius - b.radius);
    if (a.corners.empty()) return std::max(0.0f, PointPolygonDistance(a.center, b.corners) - a.radius);
    if (b.corners.empty()) return std::max(0.0f, PointPolygonDistance(b.center, a.corners) - b.radius);
    // Two convex polygons are apart by the nearest corner of one to the other's outline; a
    // corner inside, or crossing edges (which put a corner of one inside the other, for
    // rectangles), makes it 0.
    float best = std::numeric_limits<float>::max();
    for (const glm::vec2 p : a.corners) best = std::min(best, PointPolygonDistance(p, b.corners));
    for (const glm::vec2 p : b.corners) best = std::min(best, PointPolygonDistance(p, a.corners));
    return best;
}

namespace layout_rules {

std::vector<std::string> TextInsideScreen(const SceneRun& run) {
    std::vector<std::string> faults;
    for (const Writing& w : Writings(run)) {
        if (!OnScreen(w.rect, run)) continue;  // wholly off screen: not seen at all
        if (w.rect.x < -Slack || w.rect.y < -Slack || w.rect.Right() > run.width + Slack ||
            w.rect.Bottom() > run.height + Slack)
            faults.push_back(fmt::format("{} {} at {} is cut by the screen edge",
                                         w.world ? "world label" : "HUD text", Quoted(w.text),
                                         w.rect.Text()) +
                             " (" + w.path + ")");
    }
    return faults;
}

std::vector<std::string> ClearOfHudControls(const SceneRun& run, const LookBook& book) {
    std::vector<std::string> faults;
    const std::vector<Control> controls = HudControls(run, book);
    for (const Writing& w : Writings(run)) {
        if (!OnScreen(w.rect, run)) continue;
        for (const Control& c : controls) {
            if (!w.rect.Overlaps(c.rect)) continue;
            if (w.world && c.inWindow) continue;  // the window hides the label
            if (!w.world) {
                // A control's own label, a text holding the control, a control drawn under
                // the text or in another canvas (a modal over the HUD) is no fault here.
                if (Below(w.path, c.path) || Below(c.path, w.path) || c.order < w.order ||
                    CanvasOf(c.path) != CanvasOf(w.path))
                    continue;
            }
            faults.push_back(fmt::format("{} {} at {} lies under the HUD control {} at {}",
                                         w.world ? "world label" : "HUD text", Quoted(w.text), w.rect.Text(),
                                         c.path, c.rect.Text()) +
                             " (" + w.path + ")");
        }
    }
    return faults;
}

std::vector<std::string> TextLargeEnough(const SceneRun& run) {
    std::vector<std::string> faults;
    // The rule is set at the phone size: a larger screen scales everything with it.
    const float scale = run.width > 0.0f ? 540.0f / run.width : 1.0f;
    for (const Writing& w : Writings(run)) {
        if (!OnScreen(w.rect, run) || w.px * scale >= SmallestText) continue;
        faults.push_back(fmt::format("{} {} is {:.1f} px high at 540x960",
                                     w.world ? "world label" : "HUD text", Quoted(w.text), w.px * scale) +
                         " (" + w.path + ")");
    }
    return faults;
}

std::vector<std::string> PadsKeptApart(const SceneRun& run, const LookBook& book) {
    std::vector<std::string> faults;
    const float radius = BodyRadius(run, faults);
    std::vector<Pad> on;
    for (Pad& pad : Pads(run, book))
        if (pad.on) on.push_back(std::move(pad));
    for (size_t i = 0; i < on.size(); ++i)
        for (size_t j = i + 1; j < on.size(); ++j) {
            const float gap = GroundGap(on[i].shape, on[j].shape);
            if (gap <= 2.0f * radius)
                faults.push_back(
                    fmt::format("pads {} and {} are {:.2f} apart: the body ({:.2f} across) touches both",
                                on[i].path, on[j].path, gap, 2.0f * radius));
        }
    return faults;
}

std::vector<std::string> PlayerPosClearOfPads(const SceneRun& run, const LookBook& book) {
    std::vector<std::string> faults;
    const float radius = BodyRadius(run, faults);
    const std::vector<Pad> pads = Pads(run, book);
    if (!run.scene.is_array()) return faults;
    for (const auto& e : run.scene) {
        const std::string path = e.value("path", "");
        if (!path.ends_with("/PlayerPos")) continue;
        GroundShape body;
        body.center = {e["position"][0].get<float>(), e["position"][2].get<float>()};
        body.radius = radius;
        // The pad that bought the part is gone by the time the player is put there.
        const std::string part = path.substr(0, path.size() - std::string("/PlayerPos").size());
        for (const Pad& pad : pads)
            if (!(pad.buysItsPart && Below(pad.path, part)) && GroundGap(body, pad.shape) <= 0.0f)
                faults.push_back(fmt::format("{} at ({:.2f}, {:.2f}) puts the player on the pad {}", path,
                                             body.center.x, body.center.y, pad.path));
    }
    return faults;
}

std::vector<std::string> PlayerInSight(const SceneRun& run) {
    std::vector<std::string> faults;
    bool player = false;
    if (run.scene.is_array())
        for (const auto& e : run.scene) {
            if (!e.contains("coveredBy")) continue;
            player = true;
            for (const auto& cover : e["coveredBy"])
                if (cover.value("alpha", 1.0f) > MostOpaqueCover)
                    faults.push_back(
                        fmt::format("{} (alpha {:.2f}) hides the player at screen ({:.0f}, {:.0f})",
                                    cover.value("path", ""), cover.value("alpha", 1.0f),
                                    e["screen"][0].get<float>(), e["screen"][1].get<float>()));
        }
    if (!player) faults.push_back("the scene dump says nothing of what covers the player");
    return faults;
}

}  // namespace layout_rules
}  // namespace testing_support
