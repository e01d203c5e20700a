#pragma once
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/spline/Spline.h"

namespace engine {

/// Moves its node along a Spline at `followSpeed` world units per second (in Update, on game
/// time) and reports each arrival at the end. The node is placed at once whenever the spline
/// or the distance is set.
class SplineFollower : public Behaviour {
public:
    float followSpeed = 0.0f;     ///< world units per second; negative runs back and stops at 0
    bool followRotation = false;  ///< also turn the node so +z follows the curve
    /// Called once per arrival at the end of the spline.
    std::function<void(SplineFollower&)> onReachedEnd;

    /// Prefab parameters: "followSpeed", "followRotation", "spline" (path of a node carrying a
    /// Spline, relative to this node's parent; resolved at Start).
    void Load(const nlohmann::json& params);

    /// Puts the follower at the start of `spline` (null detaches it); the speed is kept.
    void SetSpline(Spline* spline);
    Spline* GetSpline() const { return spline_.Get(); }
    /// Moves to `distance` along the spline (clamped); an arrival can be reported again when
    /// this leaves the end.
    void SetDistance(float distance);
    float Distance() const { return distance_; }
    /// Whether the follower stands at the end of its spline.
    bool ReachedEnd() const { return reachedEnd_; }

    void Start() override;
    void Update() override;

private:
    void Place();
    void Advance(float deltaTime);

    Handle<Spline> spline_;
    std::string splinePath_;
    float distance_ = 0.0f;
    bool reachedEnd_ = false;
};

}  // namespace engine
