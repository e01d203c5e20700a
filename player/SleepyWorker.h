#pragma once
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

namespace engine {
class NavAgent;
}

/// A worker that walks the navmesh and may fall asleep on the job (a farmer or a porter), woken
/// by the slap of the player's axe reach. The reach finds it on a body of the worker layer.
/// Holds what both kinds share: the walk's look, the level-up effect and the sleep's look.
class SleepyWorker : public engine::Behaviour {
public:
    /// The pooled sleep effect ("Fx"/"SleepFX") while asleep.
    engine::Handle<engine::Node> FxDizzy;

    /// The worker sleeps now.
    virtual bool IsAsleep() const = 0;
    /// Wakes the worker: the sleep effect goes, work resumes.
    virtual void RemovedizzyFx() = 0;

    /// Tests only: while set, no worker falls asleep (the draw below always says awake).
    static inline bool neverSleeps = false;

    /// The one-in-nine draw a farmer makes after each delivery and a porter each time it sets
    /// off loaded: true means it falls asleep now.
    static bool DrawsSleep();

    /// Plays (or stops) the particle effect on `node`, if it has one.
    static void PlayFx(const engine::Handle<engine::Node>& node, bool play);

protected:
    /// Seconds the level-up effect stays.
    static constexpr float LevelUpSeconds = 2.0f;

    /// Once a frame: r = the agent's ground speed / its top speed goes to the animation float
    /// "speed" on `animator`; walking (r > 0.1) the character faces where it goes, standing it
    /// keeps its facing. Returns r.
    float ShowWalk(const engine::NavAgent* agent, engine::Node* animator);
    /// Turns the character about the vertical axis to face world point `target`.
    void Face(const glm::vec3& target);
    /// The level-up effect ("Fx"/"levelUp") at the worker's feet for LevelUpSeconds.
    void ShowLevelUp();
    /// The sleep's look: bool "dizzy" on `animator`, the hit effect `fxhit` stopped, the sleep
    /// effect on the worker (one at a time).
    void ShowAsleep(engine::Node* animator, const engine::Handle<engine::Node>& fxhit);
    /// The waking's look: "dizzy" cleared, `fxhit` played, the sleep effect back to the pool.
    void ShowAwake(engine::Node* animator, const engine::Handle<engine::Node>& fxhit);
};
