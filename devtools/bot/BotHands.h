#pragma once
#include <glm/glm.hpp>

#include <string>

#include "devtools/PathWalker.h"

namespace engine {
class Scene;
}

namespace devtools {

/// The bot's finger on the screen and its walk: one touch at a time, delivered through the
/// scene's InputState as the platform delivers a player's. A walk holds the joystick down at
/// its anchor and drags towards the next corner of the navmesh path; a tap on the HUD presses
/// and releases at the middle of the control.
class BotHands {
public:
    /// The joystick finger moves only when its point changes this much, pixels.
    static constexpr float MoveThresholdPixels = 0.5f;

    void Press(engine::Scene& scene, glm::vec2 point);
    /// A finger held still sends no motion: only a change of at least MoveThresholdPixels is a move.
    void Move(engine::Scene& scene, glm::vec2 point);
    void Release(engine::Scene& scene);
    /// Taps the HUD control at `path`; false when it is not on show.
    bool Tap(engine::Scene& scene, const std::string& path);

    /// Plans a walk from `from` to `target` and presses the joystick when there is a path;
    /// false (and no press) when there is none. `errand` and `clock` go into the debug log.
    bool StartWalk(engine::Scene& scene, glm::vec3 from, glm::vec3 target, const char* errand,
                   const std::string& clock);
    /// Moves the walk's target (a node that walks on).
    void Retarget(glm::vec3 target) { walker_.Retarget(target); }
    bool Arrived(glm::vec3 player) const { return walker_.Arrived(player); }
    /// Drags the joystick for the next frame of the walk.
    void Steer(engine::Scene& scene, glm::vec3 player, double frameSeconds);

private:
    // One walker for the whole run: it learns the walking speed from the steps it sees.
    PathWalker walker_;
    bool touchDown_ = false;
    glm::vec2 touchPoint_{0.0f};
};

}  // namespace devtools
