/*
 * Judges one guide step per call by reading the manager singletons afresh, with no state of its
 * own. Install passes Passed on as a plain function pointer, so a condition that held once can
 * read false on a later call.
 */
#include "hud/GuideSteps.h"

#include "factory/FactoryMgr.h"
#include "garden/GardenMgr.h"
#include "market/CounterUnLockTrigger.h"
#include "market/MarketMgr.h"
#include "player/ArrowMgr.h"
#include "player/PlayerControl.h"
#include "player/PlayerMgr.h"

bool GuideSteps::Passed(int reached) {
    switch (reached) {
        case 0: {
            const GardenMgr& garden = GardenMgr::Instance();
            return garden.GardenLv() > 0 && garden.FirstGetCocoa();
        }
        case 1: {
            const FactoryMgr& factory = FactoryMgr::Instance();
            // Level 0 is enough here, while step 2 needs at least 1, so only a negative level
            // holds this half back.
            return factory.FactoryLv() >= 0 && factory.FirstGetCocoa();
        }
        case 2: {
            const PlayerControl* player = PlayerMgr::Instance().playerControl.Get();
            return FactoryMgr::Instance().FactoryLv() > 0 && player &&
                   player->playerCondition == PlayerCondition::CarryChocolate;
        }
        case 3: {
            const MarketMgr& market = MarketMgr::Instance();
            return market.chocolateNum()[0] > 0 && market.FirstDisplayNum();
        }
        case 4: {
            const MarketMgr& market = MarketMgr::Instance();
            // The pointer is tested before its flag is read, so an absent trigger counts as not
            // passed.
            const CounterUnLockTrigger* first = market.CounterTrigger(0);
            return market.counterLv() > 0 && first && first->onceAddMoney;
        }
        default:
            return false;
    }
}

void GuideSteps::Install() {
    ArrowMgr::Instance().SetStepCondition(&GuideSteps::Passed);
}
