/*
 * Opens the bus offer by name and reports whether it is really up, then sends the bus once the
 * shared dialog grants the reward.
 */
#include "hud/FlyReward2Window.h"

#include "engine/assets/ComponentRegistry.h"
#include "framework/WindowMgr.h"
#include "hud/FlyRewardMarket.h"

CL_REGISTER_COMPONENT(FlyReward2Window);

bool FlyReward2Window::OpenWindow() {
    FlyReward2Window* window = Instance();
    WindowMgr::Instance().OpenWindow("FlyReward2Window");  // logs a missing window
    return window && window->hasOpen;
}

void FlyReward2Window::Grant() {
    FlyRewardMarket::StartBus();
}
