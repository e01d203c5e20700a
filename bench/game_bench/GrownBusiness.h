#pragma once
#include <cstddef>

#include "BenchGame.h"
#include "engine/core/Node.h"
#include "engine/store/MemoryStore.h"
#include "hud/StaffPanel.h"

/// The whole business of world 0 at its peak, booted headless and run for a game minute: six
/// trees with four top-level farmers, the finished factory (five lines, every machine staffed to
/// the top), five top-level porters, the grown market with both counters staffed and a crowd of
/// customers. `Fill` keeps it there: the grinder's store full, the crowd at its size, every
/// worker awake.
class GrownBusiness {
public:
    /// Frames between calls of `Fill` that keep the business at its peak.
    static constexpr int FramesPerTopUp = 60;
    /// Customers kept in the market.
    static constexpr int Crowd = 40;

    GrownBusiness();
    void Frame() { game_.Frame(); }
    /// Keeps the grinder's store full, the crowd at its size and every worker awake.
    void Fill();
    /// Walks the player along the navmesh to `target` (the business topped up once there);
    /// whether it got there.
    bool WalkTo(glm::vec3 target);
    static int Customers();
    /// Hired workers of page `kind` whose character is in the world.
    static int Working(StaffKind kind);
    size_t Behaviours() { return game_.Scene().BehaviourCount(); }
    engine::Scene& Scene() { return game_.Scene(); }

private:
    static void WakeAll(engine::Node& n);
    engine::MemoryStore& Store();

    engine::MemoryStore store_;
    BenchGame game_;
};
