/*
 * Decides which trigger volumes a riding item meets, using flat footprints on the ground plane
 * instead of physics contacts. Build copies each zone's footprint once and files it under every
 * spline it lies near, Of returns one spline's list, and Touches then tests an item against a
 * single entry. Height plays no part in the tests, so a volume above or below a belt counts as
 * near it.
 */
#include "factory/ConveyorZones.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/spline/Spline.h"
#include "factory/ChocolateControl.h"

namespace {

/// Distance along a spline between the samples that decide which zones lie near it.
constexpr float kSampleStep = 0.1f;

// Projects the offset onto the box's own axes, so a turned box needs no special case. With a half
// size of 0.5 and a margin of 0.2, an item touches up to 0.7 along each axis, corners included.
// The world z sits in centre.y.
bool Overlaps(const ConveyorZones::Zone& z, glm::vec3 p, float margin) {
    const glm::vec2 d(p.x - z.centre.x, p.z - z.centre.y);
    if (z.circle) {
        const float r = z.radius + margin;
        return glm::dot(d, d) <= r * r;
    }
    // The item's centre against the box grown by the item's radius.
    return std::abs(glm::dot(d, z.axisX)) <= z.half.x + margin &&
           std::abs(glm::dot(d, z.axisZ)) <= z.half.y + margin;
}

// A direction pointing straight up or down has no ground part; it falls back to (1, 0) rather than
// dividing by zero.
glm::vec2 Ground(glm::vec3 v) {
    const glm::vec2 g(v.x, v.z);
    const float len = glm::length(g);
    return len > 0.0f ? g / len : glm::vec2(1.0f, 0.0f);
}

}  // namespace

ConveyorZones::Zone ConveyorZones::Footprint(engine::Node& node, engine::Collider& collider) {
    Zone z;
    z.node = &node;
    z.collider = &collider;
    const engine::ColliderShape s = collider.Shape();
    const glm::vec3 scale = node.LossyScale();
    const glm::vec3 centre = node.TransformPoint(collider.center);
    z.centre = glm::vec2(centre.x, centre.z);
    z.circle = s.kind == engine::ColliderShape::Kind::Circle;
    z.radius = s.radius * std::max(std::abs(scale.x), std::abs(scale.z));
    z.axisX = Ground(node.Right());
    z.axisZ = Ground(node.Forward());
    z.half = s.halfExtents * glm::vec2(std::abs(scale.x), std::abs(scale.z));
    return z;
}

void ConveyorZones::Build(const std::vector<engine::Node*>& roots,
                          const std::vector<engine::Handle<engine::Spline>>& splines) {
    std::vector<Zone> all;
    for (engine::Node* root : roots) {
        if (!root) continue;
        std::vector<engine::Collider*> colliders;
        root->GetComponentsInChildren<engine::Collider>(colliders, true);
        for (engine::Collider* c : colliders)
            if (c->isTrigger && c->GetNode()->layer == ChocolateControl::ZoneLayer)
                all.push_back(Footprint(*c->GetNode(), *c));
    }
    // One list per spline, even for a spline that is gone, so indices here match the conveyor's
    // numbering.
    perSpline_.assign(splines.size(), {});
    for (size_t i = 0; i < splines.size(); ++i) {
        const engine::Spline* s = splines[i].Get();
        if (!s) continue;
        const float length = s->Length();
        for (const Zone& z : all) {
            bool near = false;
            // Runs one step past the end and clamps, so the end itself is sampled: a length of
            // 0.25 is tested at 0, 0.1, 0.2 and 0.25. The extra step in the margin covers the gaps
            // between samples.
            for (float d = 0.0f; d <= length + kSampleStep && !near; d += kSampleStep)
                near = Overlaps(z, s->Evaluate(std::min(d, length)), ItemRadius + kSampleStep);
            if (near) perSpline_[i].push_back(z);
        }
    }
}

const std::vector<ConveyorZones::Zone>& ConveyorZones::Of(int index) const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<Zone> none;
    if (index < 0 || index >= static_cast<int>(perSpline_.size())) return none;
    return perSpline_[static_cast<size_t>(index)];
}

bool ConveyorZones::Touches(const Zone& zone, glm::vec3 p) {
    // The footprint first: most zones of a spline are far from a given item, and the test on
    // the zone's own copy spares visiting its node and collider.
    if (!Overlaps(zone, p, ItemRadius)) return false;
    const engine::Node* n = zone.node.Get();
    const engine::Collider* c = zone.collider.Get();
    return n && c && n->ActiveInHierarchy() && c->Enabled();
}
