#pragma once

namespace engine {

class Scene;

/// The fixed steps of one frame, in order. Systems and hooks attach to a step.
enum class FramePhase {
    Input,        ///< platform events turned into pointer and key state
    Update,       ///< behaviours' Start and Update (run by the scene itself)
    AfterUpdate,  ///< the game's per-frame step
    Physics,      ///< physics step and contact events, navigation agents
    Timers,       ///< tweens, timed routines, scheduled calls
    Animation,    ///< animators and particle effects
    LateUpdate,   ///< behaviours' LateUpdate (run by the scene itself)
    AfterLate,    ///< the game's after-frame step
};

/// A per-scene service (physics world, crowd, tweens, ...) stepped at one or more frame phases.
/// Systems are owned by their scene and outlive every node of it.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    /// Called once per frame for every phase; systems act on the phases they care about.
    virtual void OnPhase(FramePhase phase, Scene& scene) = 0;
    /// Delivers to game code what the system held back for it since its last delivery (the
    /// physics world's contact ends). Called at the scene's hand-out points, see
    /// Scene::HandOutEvents.
    virtual void DeliverEvents(Scene& scene) { (void)scene; }
};

}  // namespace engine
