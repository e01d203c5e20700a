#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/Tween.h"

/// The one-second "price paid" animation on an upgrade pad's panel ("Fx"/"UpGradeAni"): the
/// number counts down to 0 while the bar fills from the part already paid to full, then the
/// piece goes back to the pool.
class UpGradeAniControl : public engine::Behaviour {
public:
    /// The progress bar (an image with a fill amount).
    engine::Handle<engine::Node> percent;
    /// The price label.
    engine::Handle<engine::Node> numtxt;
    /// The number count-down.
    engine::TweenHandle tween;
    /// The bar fill.
    engine::TweenHandle tween2;

    /// Asset fields: "percent" and "numtxt", child paths of the bar and the label.
    void Load(const nlohmann::json& params);
    void Awake() override;
    /// Plays the animation: `num` is the price the panel still showed, `numMax` the full price.
    void OnStart(int num, int numMax);

private:
    void RecycleThis();
    std::string percentPath_ = "percent";
    std::string numPath_ = "num";
};
