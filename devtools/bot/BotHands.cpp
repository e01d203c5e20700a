/*
 * Feeds the bot's touches into the scene's InputState as pointer events, with at most one touch
 * held. A walk begins with StartWalk, which presses at the joystick anchor once a path is found,
 * and goes on with a Steer per frame until Release. Tap presses and lifts in one call, which also
 * ends the touch of a walk.
 */
#include "devtools/bot/BotHands.h"

#include <fmt/format.h>

#include "devtools/ScriptRunner.h"
#include "engine/core/InputState.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiSystem.h"

namespace devtools {

void BotHands::Press(engine::Scene& scene, glm::vec2 point) {
    auto& input = scene.GetOrAddSystem<engine::InputState>();
    if (touchDown_) input.PushPointer({engine::PointerPhase::Up, touchPoint_});
    input.PushPointer({engine::PointerPhase::Down, point});
    touchDown_ = true;
    touchPoint_ = point;
}

void BotHands::Move(engine::Scene& scene, glm::vec2 point) {
    // touchPoint_ stays at the last point sent, so small drifts add up until they cross the
    // threshold instead of being lost.
    if (touchDown_ && glm::length(point - touchPoint_) < MoveThresholdPixels) return;
    scene.GetOrAddSystem<engine::InputState>().PushPointer({engine::PointerPhase::Move, point});
    touchPoint_ = point;
}

void BotHands::Release(engine::Scene& scene) {
    if (!touchDown_) return;
    scene.GetOrAddSystem<engine::InputState>().PushPointer({engine::PointerPhase::Up, touchPoint_});
    touchDown_ = false;
}

bool BotHands::Tap(engine::Scene& scene, const std::string& path) {
    engine::Node* node = scene.Root().Find(path);
    // A tap that fails returns before Press, so a touch already held stays down.
    if (!node || !node->ActiveInHierarchy()) return false;
    const glm::vec2 screen = scene.GetOrAddSystem<engine::InputState>().screenSize;
    const auto rect = engine::UiSystem::ScreenRectOf(*node, screen);
    if (!rect) return false;
    Press(scene, rect->Center());
    Release(scene);
    return true;
}

bool BotHands::StartWalk(engine::Scene& scene, glm::vec3 from, glm::vec3 target, const char* errand,
                         const std::string& clock) {
    const auto result = walker_.Start(scene, from, target);
    const bool found = result == engine::NavMeshWorld::PathResult::Found;
    engine::Log::Debug(fmt::format("autoplay {}: {} to ({:.2f}, {:.2f}): {}", clock, errand, target.x,
                                   target.z, PathWalker::Describe(result)));
    if (found) Press(scene, ScriptRunner::StickAnchor(scene.GetOrAddSystem<engine::InputState>().screenSize));
    return found;
}

// Needs a StartWalk that returned true: Move sends its event even when no touch is down.
void BotHands::Steer(engine::Scene& scene, glm::vec3 player, double frameSeconds) {
    const glm::vec2 screen = scene.GetOrAddSystem<engine::InputState>().screenSize;
    const glm::vec2 d = walker_.Steer(scene, player, static_cast<float>(frameSeconds));
    Move(scene, ScriptRunner::StickPoint(ScriptRunner::StickAnchor(screen), d));
}

}  // namespace devtools
