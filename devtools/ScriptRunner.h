#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "devtools/PathWalker.h"
#include "devtools/Script.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

namespace engine {
class Scene;
}

namespace devtools {

/// Plays a script into a scene one frame at a time, through the scene's InputState (the same
/// way the platform delivers touches), before each Scene::Step.
///
/// Joystick commands press at a fixed anchor (the centre of the lower third of the screen) and
/// drag from it: screen-up is world +z and screen-right world +x, as the player walks.
class ScriptRunner {
public:
    /// Knob radius of the on-screen joystick: a full deflection, pixels.
    static constexpr float StickRadius = 40.0f;
    /// A walkto ends within this distance of its target on the ground plane, world units.
    static constexpr float ArriveDistance = PathWalker::ArriveDistance;

    /// What the runner needs from the program around it.
    struct Hooks {
        /// The player's world position, or nothing while there is no player.
        std::function<std::optional<glm::vec3>()> playerPosition;
        /// Window pixels (top-left origin) to viewport pixels; identity when unset.
        std::function<glm::vec2(glm::vec2)> windowToViewport;
        /// Sets the ad network's mode ("ready", "never" or "instant").
        std::function<void(const std::string&)> setAdMode;
    };

    ScriptRunner(Script script, Hooks hooks);
    /// Replaces the window-to-viewport mapping (set once a window is open).
    void SetWindowToViewport(std::function<glm::vec2(glm::vec2)> map) {
        hooks_.windowToViewport = std::move(map);
    }

    /// Plays the commands due before the next frame of `frameSeconds`. Returns false when the
    /// run must end now: the script quit, or a command failed (see Error()).
    bool BeforeFrame(engine::Scene& scene, double frameSeconds);

    /// Every command has been played.
    bool Finished() const { return next_ >= script_.commands.size() && active_ == Activity::None; }
    /// The script asked to quit.
    bool QuitRequested() const { return quit_; }
    /// A command that failed while running: its line and the reason (line 0 when none failed).
    int ErrorLine() const { return errorLine_; }
    const std::string& Error() const { return error_; }

    /// The joystick's press point for a screen of `screenSize` pixels (where keyboard steering
    /// presses too).
    static glm::vec2 StickAnchor(glm::vec2 screenSize);
    /// The pointer position of deflection (dx, dy) (each in -1..1, dy screen-up) from `anchor`.
    static glm::vec2 StickPoint(glm::vec2 anchor, glm::vec2 deflection);
    /// The deflection that steers from `from` towards `to` (see PathWalker::SteerDeflection).
    static glm::vec2 SteerDeflection(glm::vec3 from, glm::vec3 to, float unitsPerSecond, float frameSeconds) {
        return PathWalker::SteerDeflection(from, to, unitsPerSecond, frameSeconds);
    }
    /// The node `ref` names in `scene` now, or null.
    static engine::Node* Resolve(engine::Scene& scene, const ScriptNodeRef& ref);

    /// Game time summed frame by frame without drift: a run of equal frames is counted and
    /// multiplied out, so that a wait of days ends on the frame it should.
    class Elapsed {
    public:
        void Restart() { *this = Elapsed(); }
        void Add(double frameSeconds);
        double Seconds() const { return folded_ + static_cast<double>(frames_) * step_; }

    private:
        double folded_ = 0.0;  ///< seconds of the earlier runs of frames
        int64_t frames_ = 0;   ///< frames of the current run, each `step_` long
        double step_ = 0.0;
    };

private:
    enum class Activity { None, Wait, Stick, Walk };

    /// Starts command `c`; false when it failed (the error is set).
    bool Start(engine::Scene& scene, const ScriptCommand& c);
    /// Advances the running command by one frame; true while it still runs.
    bool Continue(engine::Scene& scene, double frameSeconds);
    /// Whether the running command's length has passed.
    bool TimeIsUp() const;
    void Press(engine::Scene& scene, glm::vec2 point);
    void Move(engine::Scene& scene, glm::vec2 point);
    void Release(engine::Scene& scene);
    void Fail(int line, std::string reason);

    Script script_;
    Hooks hooks_;
    size_t next_ = 0;
    Activity active_ = Activity::None;
    int activeLine_ = 0;
    double length_ = 0.0;  ///< the running command's length, seconds
    Elapsed elapsed_;      ///< game time since it started
    // Joystick state of a walk.
    glm::vec3 target_{0.0f};
    engine::Handle<engine::Node> targetNode_;
    PathWalker walker_;
    // The touch this runner holds down.
    bool touchDown_ = false;
    glm::vec2 touchPoint_{0.0f};
    bool quit_ = false;
    int errorLine_ = 0;
    std::string error_;
};

}  // namespace devtools
