#include "hud/FlyRewardMarket.h"

#include "engine/core/Log.h"

// The market (shelves, counters, customers and their bus) is not part of this build yet: the
// reading is the market of a new world (no shelf open, both counters at rate 1, the spawn clock
// at its starting speed), and the bus cannot come.

FlyRewardMarket FlyRewardMarket::Read() {
    return FlyRewardMarket{};
}

bool FlyRewardMarket::StartBus() {
    engine::Log::Warning("FlyReward2Window: bus not available");
    return false;
}
