/*
 * Turns script commands into pointer events on the scene's InputState and calls to the hooks.
 * BeforeFrame drives it: it hands the running activity to Continue and, once that ends, feeds
 * commands to Start until one needs time, the script runs out or the run stops. Press, Move and
 * Release share touchDown_ and touchPoint_, so at most one touch is held, and it can outlive the
 * command that made it. A failure is kept in errorLine_ and error_, and either that or a quit ends
 * the run for good.
 */
#include "devtools/ScriptRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/InputState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiSystem.h"
#include "hud/KeyboardJoystick.h"

namespace devtools {
namespace {

// Frame-time rounding: a wait of whole frames must not gain one more.
constexpr double TimeEpsilon = 1e-4;

// Height is left out, since a walkto point is given with y 0 whatever the ground's height there.
float GroundDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(b.x - a.x, b.z - a.z));
}

// Searches depth first, parents before their children, and leaves `node` itself out. `skip` is
// shared by the whole recursion and drops by one per match passed over: from index 2 it goes 2, 1,
// 0 and the third match is returned. A negative index finds nothing.
engine::Node* FindNamed(engine::Node& node, const std::string& name, int& skip) {
    for (const auto& child : node.Children()) {
        if (child->Name() == name && skip-- == 0) return child.get();
        if (engine::Node* found = FindNamed(*child, name, skip)) return found;
    }
    return nullptr;
}

std::string RefText(const ScriptNodeRef& ref) {
    std::string text = fmt::format("@{}[{}]", ref.name, ref.index);
    if (!ref.childPath.empty()) text += "/" + ref.childPath;
    return text;
}

}  // namespace

ScriptRunner::ScriptRunner(Script script, Hooks hooks)
    : script_(std::move(script)), hooks_(std::move(hooks)) {}

glm::vec2 ScriptRunner::StickAnchor(glm::vec2 screenSize) {
    return KeyboardJoystick::Anchor(screenSize);
}

glm::vec2 ScriptRunner::StickPoint(glm::vec2 anchor, glm::vec2 deflection) {
    // Pointer y grows downwards; a deflection's y is screen-up.
    return anchor + glm::vec2(deflection.x, -deflection.y) * StickRadius;
}

engine::Node* ScriptRunner::Resolve(engine::Scene& scene, const ScriptNodeRef& ref) {
    int skip = ref.index;
    engine::Node* node = FindNamed(scene.Root(), ref.name, skip);
    if (node && !ref.childPath.empty()) node = node->Find(ref.childPath);
    return node;
}

// The nonzero line is what marks the failure for BeforeFrame; the reason alone would not stop the
// run.
void ScriptRunner::Fail(int line, std::string reason) {
    errorLine_ = line;
    error_ = std::move(reason);
}

void ScriptRunner::Press(engine::Scene& scene, glm::vec2 point) {
    auto& input = scene.GetOrAddSystem<engine::InputState>();
    // A touch still held is lifted where it last was, so two Downs never follow each other without
    // an Up between them.
    if (touchDown_) input.PushPointer({engine::PointerPhase::Up, touchPoint_});
    input.PushPointer({engine::PointerPhase::Down, point});
    touchDown_ = true;
    touchPoint_ = point;
}

void ScriptRunner::Move(engine::Scene& scene, glm::vec2 point) {
    scene.GetOrAddSystem<engine::InputState>().PushPointer({engine::PointerPhase::Move, point});
    touchPoint_ = point;
}

void ScriptRunner::Release(engine::Scene& scene) {
    if (!touchDown_) return;
    scene.GetOrAddSystem<engine::InputState>().PushPointer({engine::PointerPhase::Up, touchPoint_});
    touchDown_ = false;
}

// A change of frame length folds the run so far into a sum and starts a new run: frames of 0.5,
// 0.5 and 0.25 leave folded_ at 1.0 and one frame of 0.25, 1.25 s in all.
void ScriptRunner::Elapsed::Add(double frameSeconds) {
    if (frameSeconds != step_) {
        folded_ += static_cast<double>(frames_) * step_;
        frames_ = 0;
        step_ = frameSeconds;
    }
    ++frames_;
}

// The tolerance lets a sum that rounds just under the length count: a length of 0.1 is up from
// 0.0999. A zero length is up at once, so it takes no frame.
bool ScriptRunner::TimeIsUp() const {
    return elapsed_.Seconds() >= length_ - TimeEpsilon;
}

bool ScriptRunner::BeforeFrame(engine::Scene& scene, double frameSeconds) {
    if (quit_ || errorLine_ != 0) return false;
    // Several commands can play in one frame: instant ones leave active_ at None and the loop goes
    // on, while a timed one gets its first Continue on the next pass, still in this frame.
    while (true) {
        if (active_ != Activity::None) {
            if (Continue(scene, frameSeconds)) return errorLine_ == 0;
            active_ = Activity::None;
            if (errorLine_ != 0) return false;
        }
        // The end of the script does not stop the run: frames go on without new input from here,
        // and Finished() reports it.
        if (next_ >= script_.commands.size()) return true;
        const ScriptCommand& c = script_.commands[next_++];
        if (!Start(scene, c)) return false;
        if (quit_) return false;
    }
}

bool ScriptRunner::Start(engine::Scene& scene, const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    const glm::vec2 screen = scene.GetOrAddSystem<engine::InputState>().screenSize;
    auto window = [this](glm::vec2 p) { return hooks_.windowToViewport ? hooks_.windowToViewport(p) : p; };
    activeLine_ = c.line;
    elapsed_.Restart();
    switch (c.kind) {
        case Kind::Wait:
            active_ = Activity::Wait;
            length_ = c.seconds;
            return true;
        case Kind::Down:
            Press(scene, window({c.x, c.y}));
            return true;
        case Kind::Drag:
            if (!touchDown_) Press(scene, window({c.x, c.y}));
            Move(scene, window({c.x, c.y}));
            return true;
        case Kind::Up:
            Release(scene);
            return true;
        case Kind::Stick: {
            const glm::vec2 anchor = StickAnchor(screen);
            Press(scene, anchor);
            Move(scene, StickPoint(anchor, {c.x, c.y}));
            active_ = Activity::Stick;
            length_ = c.seconds;
            return true;
        }
        case Kind::WalkToPoint:
        case Kind::WalkToNode: {
            // Without this, a walk to a point would go on following the node of an earlier walk.
            targetNode_.Reset();
            if (c.kind == Kind::WalkToNode) {
                engine::Node* node = Resolve(scene, c.node);
                if (!node) {
                    Fail(c.line, fmt::format("no node {} in the scene", RefText(c.node)));
                    return false;
                }
                targetNode_ = node;
                target_ = node->Position();
            } else {
                target_ = glm::vec3(c.x, 0.0f, c.y);
            }
            const std::optional<glm::vec3> player =
                hooks_.playerPosition ? hooks_.playerPosition() : std::nullopt;
            if (!player) {
                Fail(c.line, "there is no player to walk");
                return false;
            }
            // The path is tried before the press, so a target without a path starts no touch.
            if (const auto result = walker_.Start(scene, *player, target_);
                result != engine::NavMeshWorld::PathResult::Found) {
                Fail(c.line, fmt::format("walkto ({:.2f}, {:.2f}) {}", target_.x, target_.z,
                                         PathWalker::Describe(result)));
                return false;
            }
            Press(scene, StickAnchor(screen));
            active_ = Activity::Walk;
            length_ = Script::WalkToLimitSeconds;
            return true;
        }
        case Kind::Tap: {
            engine::Node* node = scene.Root().Find(c.text);
            if (!node) {
                Fail(c.line, fmt::format("no interface node \"{}\"", c.text));
                return false;
            }
            const auto rect = engine::UiSystem::ScreenRectOf(*node, screen);
            if (!rect) {
                Fail(c.line, fmt::format("\"{}\" is not on screen", c.text));
                return false;
            }
            Press(scene, rect->Center());
            Release(scene);
            return true;
        }
        case Kind::Ads:
            if (hooks_.setAdMode) hooks_.setAdMode(c.text);
            return true;
        case Kind::Quit:
            Release(scene);
            quit_ = true;
            return true;
    }
    return true;
}

// False means the activity is over, whether done or failed. Time is checked before this frame is
// added, so a wait of 0.1 s at 0.05 s frames returns true twice and ends on the third call.
bool ScriptRunner::Continue(engine::Scene& scene, double frameSeconds) {
    switch (active_) {
        case Activity::None:
            return false;
        case Activity::Wait:
            if (TimeIsUp()) return false;
            elapsed_.Add(frameSeconds);
            return true;
        case Activity::Stick:
            if (TimeIsUp()) {
                Release(scene);
                return false;
            }
            elapsed_.Add(frameSeconds);
            return true;
        case Activity::Walk: {
            const std::optional<glm::vec3> player =
                hooks_.playerPosition ? hooks_.playerPosition() : std::nullopt;
            if (!player) {
                Release(scene);
                Fail(activeLine_, "the player is gone");
                return false;
            }
            // A target node that goes away leaves its last position as the target.
            if (engine::Node* node = targetNode_.Get()) target_ = node->Position();
            // Arrival is tested ahead of the time limit, so reaching the target just as time runs
            // out gives no warning.
            if (GroundDistance(*player, target_) <= ArriveDistance) {
                Release(scene);
                return false;
            }
            // Running out of time only warns: the script goes on with its next command.
            if (TimeIsUp()) {
                engine::Log::Warningf(
                    "script line {}: walkto gave up {:.2f} from ({:.2f}, {:.2f}) after {} s", activeLine_,
                    GroundDistance(*player, target_), target_.x, target_.z, Script::WalkToLimitSeconds);
                Release(scene);
                return false;
            }
            walker_.Retarget(target_);
            const glm::vec2 deflection = walker_.Steer(scene, *player, static_cast<float>(frameSeconds));
            const glm::vec2 anchor = StickAnchor(scene.GetOrAddSystem<engine::InputState>().screenSize);
            Move(scene, StickPoint(anchor, deflection));
            elapsed_.Add(frameSeconds);
            return true;
        }
    }
    return false;
}

}  // namespace devtools
