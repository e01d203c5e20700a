#pragma once
#include <string>

#include "engine/core/LifeToken.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "framework/Singleton.h"

/// The current world (0 or 1), its price factor, and the world switch: cover the screen, tear
/// the whole world down, store the new world number and build every world manager again.
class LevelMgr : public Singleton<LevelMgr> {
public:
    /// Key of the saved world number (shared by all worlds).
    static constexpr const char* LEVEL = "LEVEL";
    /// Number of worlds; saved numbers outside 0..WorldCount-1 read as world 0.
    static constexpr int WorldCount = 2;
    /// Seconds the cover shows before the old world is torn down.
    static constexpr float ShadySeconds = 1.0f;
    /// Navmesh voxel size of a world, metres: the whole switch must fit in 30 ms on a phone and
    /// the bake's cost grows with the square of the cells; the narrowest walk (the garden gate)
    /// is several cells wide at this size.
    static constexpr float NavCellSize = 0.3f;

    /// A world is being torn down or built: the central per-frame calls are suspended.
    bool isDestory = false;
    /// The running world-switch routine (empty when none runs).
    engine::RoutineHandle CoShady;

    /// Loads the world number and reports the first world as unlocked.
    void Init();
    /// The current world number.
    int level() const { return m_level; }
    /// Stores the world number and makes it current.
    void level(int value);
    /// Price factor of the world: world number + 1.
    int MoneyRate() const { return m_level + 1; }
    /// Does nothing.
    void modify() {}

    /// Starts the switch to world 0 (refused, logged, while a switch is under way).
    void LastLevel();
    /// Starts the switch to world 1 (refused, logged, while a switch is under way).
    void NextLeveL();
    /// Whether a switch has been started and has not finished.
    bool IsSwitching() const { return isDestory || CoShady.IsRunning(); }
    /// The switch routine towards `target`: cover, wait ShadySeconds, tear down, store, build.
    engine::Routine Shady(int target);
    /// Tears the current world down. When it returns nothing of that world can be found,
    /// runs a step or is baked any more: its nodes are gone, not only marked.
    void RecycleWorld();
    /// Builds the world `level` names: every world manager's Init, the navmesh last, then the
    /// interface's refresh; the player may move again and the cover ends.
    void SetWorld();
    /// Bakes the current world's navmesh; the last step of building a world.
    static void BakeNavMesh();

    // What a world switch shows and asks of the interface (the HUD listens): the cover while
    // the world is rebuilt, the offers that belong to the old world, and the refresh once the
    // new one stands.
    /// A switch begins: cover the screen and take every touch.
    engine::Signal<> SwitchStarted;
    /// The old world is being torn down: withdraw what was offered for it.
    engine::Signal<> WorldTornDown;
    /// The new world has been built: reload its per-world state and refresh.
    engine::Signal<> WorldBuilt;
    /// The switch is done: uncover.
    engine::Signal<> SwitchEnded;

private:
    void StartSwitch(int target);

    int m_level = 0;
};
