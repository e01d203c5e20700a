#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

/// The pointer at the screen border towards what the player should go to or look at while it
/// is off screen: the guide's current marker, or an object called in (the advertisement bus).
/// It sits where the line from the player to the target leaves the pointer's band, a band
/// inside the screen's edges that stays clear of the HUD's corner controls, and shows the
/// distance left. Behaviour on the root of "Player"/"EdgePointer" (a screen canvas below the HUD).
class EdgePointer : public engine::Behaviour {
public:
    /// The band the pointer moves in, as shares of the screen: left and right, bottom, and top
    /// (below the gold counter, the map button and the staff and boost buttons).
    static constexpr float SideInset = 0.11f;
    static constexpr float BottomInset = 0.06f;
    static constexpr float TopInset = 0.27f;
    /// A target this far inside the screen's edges counts as seen, share of the screen width.
    static constexpr float SeenMargin = 0.04f;

    /// What the pointer shows now (null: nothing; it hides).
    engine::Handle<engine::Node> target;

    void Awake() override;
    void LateUpdate() override;

    /// Where the pointer goes for a target at screen pixel `target` (top-left origin; `depth`
    /// below 0 behind the camera) seen by a player at `from`, on a `screen` of pixels: false when
    /// the target is on screen and needs no pointer. `at` is the pointer's centre, `dir` the
    /// unit screen direction it points in (y down).
    static bool Place(glm::vec2 from, glm::vec2 target, float depth, glm::vec2 screen, glm::vec2& at,
                      glm::vec2& dir);

private:
    void Hide();

    engine::Handle<engine::Node> pointer_;
    engine::Handle<engine::Node> tip_;
    engine::Handle<engine::Node> distance_;
    float clock_ = 0.0f;
};
