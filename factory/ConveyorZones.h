#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

namespace engine {
class Collider;
class Spline;
}  // namespace engine

/// The volumes along the belts that take, turn or press riding items (trigger colliders on the
/// zone layer under the factory and the conveyor), listed per spline. Riding items test their
/// own footprint against the zones of their spline every frame and deliver enter and leave
/// contacts to the zone's behaviours themselves, as the physics would: a factory full of
/// items then costs the physics nothing.
class ConveyorZones {
public:
    /// Footprint radius of a riding item on the ground plane, world units.
    static constexpr float ItemRadius = 0.2f;

    /// A zone and its footprint on the ground plane, taken once when the zones are listed
    /// (the factory's volumes never move).
    struct Zone {
        engine::Handle<engine::Node> node;
        engine::Handle<engine::Collider> collider;
        bool circle = false;
        glm::vec2 centre{0.0f};
        /// Box: unit directions of the box's local x and z on the ground, and its half size.
        glm::vec2 axisX{1.0f, 0.0f}, axisZ{0.0f, 1.0f};
        glm::vec2 half{0.0f};
        float radius = 0.0f;
    };

    /// Lists every zone under `roots` near each of `splines`.
    void Build(const std::vector<engine::Node*>& roots,
               const std::vector<engine::Handle<engine::Spline>>& splines);
    void Clear() { perSpline_.clear(); }
    /// The zones near spline `index` (empty for an unknown index).
    const std::vector<Zone>& Of(int index) const;
    /// Whether an item at world `p` touches `zone` now (its node active, the collider enabled).
    static bool Touches(const Zone& zone, glm::vec3 p);
    /// The footprint of `collider` on its node as it stands now.
    static Zone Footprint(engine::Node& node, engine::Collider& collider);

private:
    std::vector<std::vector<Zone>> perSpline_;
};
