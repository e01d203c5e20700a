#pragma once
#include "engine/core/Scene.h"
#include "engine/store/KeyValueStore.h"

class Launch;

/// Puts the game into a scene: installs the manager manifest, builds the game object that owns
/// the managers (unless one is current already) and the progress store, and places the
/// start-up node.
class GameBoot {
public:
    /// Installs `store` (not owned; it must outlive the game), gives `scene` the game object
    /// (ManagerManifest::Build) when none is current, creates the keyboard steering
    /// node "KeyboardJoystick", the save notice watcher "SaveNotice" and the "Launch" node in `scene`. The
    /// game initialises itself on the scene's next frame.
    static Launch* Install(engine::Scene& scene, engine::KeyValueStore& store);
};
