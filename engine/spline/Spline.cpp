/*
 * Evaluates a smooth curve through control points by distance travelled, so that equal steps of
 * distance give nearly equal steps along the curve. SetPoints stores the points in the node's
 * space and marks the caches stale; nothing is computed until a query. Length, Evaluate and
 * Tangent start with Refresh, which moves the points to world space and rebuilds a table pairing
 * distance with curve parameter. A query then goes from distance through ParamAtDistance to a
 * parameter, and from there through PointAtParam to a point.
 */
#include "engine/spline/Spline.h"

#include <nlohmann/json.hpp>

#include <glm/gtx/spline.hpp>

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

CL_REGISTER_COMPONENT(Spline);

namespace {
// Samples per segment of the arc-length table: conveyor bends stay within a few thousandths
// of a unit of constant speed.
constexpr int kSamplesPerSegment = 24;
}  // namespace

// A missing or non-array "points" leaves the spline empty. A bad entry is dropped and the curve
// joins its neighbours directly.
void Spline::Load(const nlohmann::json& params) {
    std::vector<glm::vec3> pts;
    if (auto it = params.find("points"); it != params.end() && it->is_array()) {
        for (const auto& p : *it) {
            // Checked before the reads below, since get<float> throws on a value that is not a
            // number.
            if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() ||
                !p[2].is_number()) {
                Log::Warningf("spline on {}: control point {} is not [x, y, z], skipped",
                              GetNode() ? GetNode()->Path() : "?", p.dump());
                continue;
            }
            pts.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        }
    }
    SetPoints(std::move(pts));
}

void Spline::SetPoints(std::vector<glm::vec3> localPoints) {
    points_ = std::move(localPoints);
    dirty_ = true;
}

void Spline::Refresh() const {
    const Node* node = GetNode();
    const uint64_t version = node ? node->TransformVersion() : 0;
    // Rebuilds only when the points were replaced or the node's transform version moved on, so
    // repeated queries on a still spline reuse the table.
    if (!dirty_ && version == builtVersion_) return;
    dirty_ = false;
    world_.resize(points_.size());
    for (size_t i = 0; i < points_.size(); ++i)
        world_[i] = node ? node->TransformPoint(points_[i]) : points_[i];
    builtVersion_ = node ? node->TransformVersion() : 0;  // read after the world matrix is clean
    tableDistance_.clear();
    tableParam_.clear();
    // The tables stay empty here, so callers must deal with fewer than two points before using
    // ParamAtDistance or PointAtParam.
    if (world_.size() < 2) return;
    const size_t segments = world_.size() - 1;
    // One entry for the start plus 24 per segment: four points make 3 segments and 73 entries.
    tableDistance_.reserve(segments * kSamplesPerSegment + 1);
    tableParam_.reserve(segments * kSamplesPerSegment + 1);
    tableDistance_.push_back(0.0f);
    tableParam_.push_back(0.0f);
    glm::vec3 last = world_.front();
    float total = 0.0f;
    for (size_t s = 0; s < segments; ++s) {
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const float u = static_cast<float>(s) + static_cast<float>(k) / kSamplesPerSegment;
            const glm::vec3 p = PointAtParam(u);
            // Adds up straight chords between samples, so the total falls slightly short of the
            // true curve in bends.
            total += glm::length(p - last);
            last = p;
            tableDistance_.push_back(total);
            tableParam_.push_back(u);
        }
    }
}

// The whole part of `u` picks the segment and the rest the place in it: 1.25 is a quarter of the
// way from point 1 to point 2. Needs at least two world points, or `segments - 1` wraps around.
glm::vec3 Spline::PointAtParam(float u) const {
    const size_t n = world_.size();
    const size_t segments = n - 1;
    const float clamped = std::clamp(u, 0.0f, static_cast<float>(segments));
    // At the very end, u = 3 with 3 segments, this picks segment 2 with t = 1 instead of reading
    // past the last point.
    size_t s = std::min(static_cast<size_t>(clamped), segments - 1);
    const float t = clamped - static_cast<float>(s);
    const glm::vec3& p1 = world_[s];
    const glm::vec3& p2 = world_[s + 1];
    // Mirrored phantom points at the ends keep the first and last segments from bulging.
    const glm::vec3 p0 = s > 0 ? world_[s - 1] : p1 * 2.0f - p2;
    // With just two points both neighbours are phantoms and the curve is the straight line between
    // them.
    const glm::vec3 p3 = s + 2 < n ? world_[s + 2] : p2 * 2.0f - p1;
    return glm::catmullRom(p0, p1, p2, p3, t);
}

// Binary search, then linear interpolation between two entries. With distances 2.0 and 2.5 at
// parameters 1 and 1 + 1/24, distance 2.2 gives f = 0.4 and parameter about 1.0167.
float Spline::ParamAtDistance(float distance) const {
    const float d = std::clamp(distance, 0.0f, tableDistance_.back());
    const auto it = std::lower_bound(tableDistance_.begin(), tableDistance_.end(), d);
    size_t hi = static_cast<size_t>(it - tableDistance_.begin());
    // Distance 0 matches the first entry, which has none below it to interpolate from.
    if (hi == 0) return 0.0f;
    const size_t lo = hi - 1;
    const float span = tableDistance_[hi] - tableDistance_[lo];
    const float f = span > 0.0f ? (d - tableDistance_[lo]) / span : 0.0f;
    return tableParam_[lo] + (tableParam_[hi] - tableParam_[lo]) * f;
}

float Spline::Length() const {
    Refresh();
    return tableDistance_.empty() ? 0.0f : tableDistance_.back();
}

// Distances outside 0 to Length() give the nearer end point. An empty spline sits at its node, or
// at the origin without one.
glm::vec3 Spline::Evaluate(float distance) const {
    Refresh();
    if (world_.empty()) return GetNode() ? GetNode()->Position() : glm::vec3(0.0f);
    if (world_.size() == 1) return world_[0];
    return PointAtParam(ParamAtDistance(distance));
}

glm::vec3 Spline::Tangent(float distance) const {
    Refresh();
    const glm::vec3 fallback = GetNode() ? GetNode()->Forward() : glm::vec3(0, 0, 1);
    if (world_.size() < 2) return fallback;
    const float u = ParamAtDistance(distance);
    const float segments = static_cast<float>(world_.size() - 1);
    const float h = 1e-3f;
    // A central difference in the parameter, one-sided at the ends: with 3 segments and u = 3 it
    // samples 2.999 and 3.
    const glm::vec3 d = PointAtParam(std::min(u + h, segments)) - PointAtParam(std::max(u - h, 0.0f));
    const float len = glm::length(d);
    // Coinciding points give no direction, and dividing by a length near zero would yield garbage
    // or NaN.
    return len > 1e-7f ? d / len : fallback;
}

glm::quat Spline::RotationAt(float distance) const {
    const glm::vec3 dir = Tangent(distance);
    glm::vec3 up(0, 1, 0);
    // A direction within about 2.6 degrees of vertical is nearly parallel to `up`, which leaves
    // the sideways axis undefined, so Z takes over as up.
    if (std::abs(glm::dot(dir, up)) > 0.999f) up = glm::vec3(0, 0, 1);
    return glm::quatLookAtLH(dir, up);
}

}  // namespace engine
