#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/Behaviour.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;

/// Returns a collider's body to the world that made it.
struct BodyDeleter {
    PhysicsWorld* world = nullptr;
    void operator()(b2Body* body) const;
};

/// The 2D outline of a collider on the ground plane, in node units before the node's scale.
struct ColliderShape {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    glm::vec2 halfExtents{0.5f};  ///< box: half size along the node's local x and z
    float radius = 0.5f;          ///< circle radius
};

/// A collision shape on a node, simulated on the ground plane (world x,z) with a height band
/// on y. Solid colliders block CharacterMover; triggers never block. Contact enter/leave
/// events are sent for pairs where at least one side is a trigger.
///
/// The shape lives while the collider is enabled and its node active in a scene. Fields
/// changed on a live collider are noticed at the next physics step and the shape rebuilt
/// (Refresh() does it at once).
///
/// Height band: `minY`/`maxY` are in the node's local units above the node's origin, scaled by
/// the node's vertical world scale and offset by its world y. Infinite bounds (the default)
/// make a column that meets everything at any height. Two colliders meet only if both their
/// outlines and their bands overlap (touching counts).
class Collider : public Behaviour {
    friend class PhysicsWorld;

public:
    static constexpr float Unbounded = std::numeric_limits<float>::infinity();

private:
    // Runtime state owned by the PhysicsWorld while the collider is simulated.
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<b2Body, BodyDeleter> body_;
    b2Fixture* fixture_ = nullptr;  ///< owned by body_
    bool trigger_ = false;          ///< isTrigger as it was when the shape was built
    /// The fields the shape was built from, to notice changes made on a live collider.
    struct BuiltFields {
        glm::vec3 center{0.0f};
        bool isTrigger = false;
        bool isStatic = false;
        float minY = 0.0f;
        float maxY = 0.0f;
        ColliderShape shape;
    };
    BuiltFields built_;
    BuiltFields CurrentFields() const { return {center, isTrigger, isStatic, minY, maxY, Shape()}; }
    /// Whether the built shape is out of date (polled every step). The outline decides, as
    /// clamping may make two sizes one shape; a NaN field never matches, so such a collider is
    /// built again every step.
    bool FieldsChanged() const;
    uint32_t serial_ = 0;
    int index_ = -1;         ///< slot in the world's collider list
    int layer_ = 0;          ///< node layer the filter was built for
    glm::vec2 scale_{1.0f};  ///< world scale of the node on x and z the shape was built for
    // Pose: where the node wants the shape (target) and where the last step left it (start).
    glm::vec2 targetPos_{0.0f};
    float targetAngle_ = 0.0f;
    float targetY_ = 0.0f;
    glm::vec2 startPos_{0.0f};
    float startY_ = 0.0f;
    glm::vec2 placedPos_{0.0f};  ///< pose last given to the body
    float placedAngle_ = 0.0f;
    // Band offsets from the interpolated world y, world units (infinite when unbounded).
    float bandLow_ = -Unbounded;
    float bandHigh_ = Unbounded;
    float bandY_ = 0.0f;  ///< world y the band is placed at in the current sub-step

public:
    Collider();
    ~Collider() override;

    glm::vec3 center{0.0f};   ///< offset of the shape in the node's local frame
    bool isTrigger = false;   ///< reports contacts, never blocks a mover
    bool isStatic = false;    ///< scenery that does not move: a static body
    float minY = -Unbounded;  ///< bottom of the height band, node-local (see class comment)
    float maxY = Unbounded;   ///< top of the height band, node-local

    /// Reads the keys shared by every collider: "center" (or "offset") as [x, y, z] or [x, z],
    /// "isTrigger", "static", and the band as "minY"/"maxY" or "height" (centred on center.y).
    void Load(const nlohmann::json& params);

    /// Sets the band to `height` centred on center.y.
    void SetHeight(float height);

    /// Rebuilds the shape from the current fields; contacts end and begin again as needed.
    /// The world also does this by itself at its next step when a field has changed.
    void Refresh();

    /// Whether the collider currently has a body in a physics world.
    bool IsSimulated() const { return world_ != nullptr; }

    /// The outline in node units (before scale).
    virtual ColliderShape Shape() const = 0;

    /// Creation order of the current shape instance; orders contact events deterministically.
    uint32_t Serial() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// True when `params` names the band explicitly ("minY", "maxY" or "height").
    static bool HasBandKeys(const nlohmann::json& params);
};

}  // namespace engine
