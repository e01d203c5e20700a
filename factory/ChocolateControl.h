#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "factory/ConveyorZones.h"

namespace engine {
class Spline;
class SplineFollower;
}  // namespace engine

/// A chocolate item riding a belt: the model (this node, tag "chocolate", one child model per
/// item code) copies the position of its paired path follower ("Factory"/"FollowObj") every
/// frame. Items are discarded by whoever takes them off a belt; one left standing at the end
/// of a spline with nobody to take it goes back to the pool by itself.
class ChocolateControl : public engine::Behaviour {
public:
    /// Layer of riding items (they carry no collider: they test the zones themselves).
    static constexpr int ItemLayer = 12;
    /// Layer of the trigger volumes that take, turn or press items.
    static constexpr int ZoneLayer = 13;
    /// Seconds an item may stand at the end of its spline before it is discarded.
    static constexpr float StrandedSeconds = 0.5f;

    /// The item models in child order (index = item code).
    std::vector<engine::Handle<engine::Node>> condition;
    /// Line this item is meant for (set by the grinder).
    int ShuntNum = 1;
    /// The item code shown.
    int nowbh = 0;
    /// The paired follower object and its follower.
    engine::Handle<engine::Node> EndTrans;
    engine::Handle<engine::SplineFollower> splineFollower;

    /// Takes a follower ("Factory"/"FollowObj") and the world's model ("Chocolate", "Chocolate 1")
    /// from the pool, puts the follower at the start of `spline` riding at `speed`, starts the
    /// model and lists it among the riding items. Null (nothing taken) when any piece is missing.
    static ChocolateControl* Spawn(engine::Spline* spline, float speed, glm::vec3 followerPos,
                                   glm::vec3 modelPos);
    /// Pairs the model with the follower object `_EndTrans` and shows item code 0.
    void OnStart(engine::Node* _EndTrans);
    /// Shows item code `bh` (a code without a model keeps the current one; logged).
    void ChangeCondition(int bh);
    /// Moves the follower onto the start of `spline`; its speed is kept. A null spline discards the item.
    void ChangeSpline(engine::Spline* spline);
    /// Local rotation (0, 90, 0) when true, (0, 0, 0) when false.
    void ChangRotate(bool isdefault);
    /// Returns model and follower to the pool.
    void RecObj();
    /// Returns both to the pool and leaves the factory's list of riding items.
    void Discard();
    void Update() override;

private:
    /// Enters and leaves the zones of its spline by its footprint at world point `p`; false once
    /// the item left the belt.
    bool TouchZones(glm::vec3 p);
    void LeaveAllZones();
    void Deliver(engine::Node& zone, bool enter);
    float stranded_ = 0.0f;
    int splineIndex_ = -1;
    std::vector<ConveyorZones::Zone> touching_;
};
