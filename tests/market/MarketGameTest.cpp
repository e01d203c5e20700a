// The market running inside the whole game.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "market/CounterControl.h"
#include "market/CounterOne.h"
#include "market/CounterUnLockTrigger.h"
#include "market/DisplayGoodsControl.h"
#include "market/DisplayGoodsRoot.h"
#include "market/MarketMgr.h"
#include "player/CurrencyMgr.h"
#include "support/MarketGame.h"

namespace {

class MarketGameTest : public MarketGame {
protected:
    std::string Describe() {
        std::string out;
        for (CustomerControl* c : Customers()) {
            const glm::vec3 p = c->GetNode()->Position();
            out += fmt::format("\n goal {} hands {}/{} at ({:.1f},{:.1f}) start {} spot {}",
                               static_cast<int>(c->customerSearchCdt), c->chocolateNowNum, c->chocolateMaxNum,
                               p.x, p.z, c->HasStart, static_cast<bool>(c->nowCount));
        }
        for (auto& h : MarketMgr::Instance().displayGoodsControls)
            if (DisplayGoodsControl* d = h.Get())
                if (DisplayGoodsRoot* r = d->nowdisplayGoodsRoot.Get())
                    out += fmt::format("\n shelf {}/{} {} cond {} lv {} goods {}/{} customers {} invoking {}",
                                       d->bh, d->num, r->GetNode()->Name(),
                                       static_cast<int>(d->displayGoodsCondition),
                                       static_cast<int>(d->displayLv), r->nowNum, r->SlotCount(),
                                       r->CustomerSum.size(), r->IsInvoking("DisplayChocolateCustomer"));
        if (CounterControl* cc = MarketMgr::Instance().counterControl.Get()) {
            out += fmt::format("\n queues {} {}", cc->customerControl1.size(), cc->customerControl2.size());
            for (auto& o : cc->counterOnes)
                if (CounterOne* one = o.Get())
                    if (auto* u = one->counterUnLockTrigger.Get())
                        out += fmt::format("\n counter {} active {} workers {} inside {} t {:.1f}", u->bh,
                                           u->GetNode()->ActiveInHierarchy(), u->num, u->CustomerSum.size(),
                                           u->nowtime);
        }
        return out;
    }
};

TEST_F(MarketGameTest, CustomersWalkInTakeChocolateAndPayAtTheCounters) {
    const int before = CurrencyMgr::Instance().Gold();
    ASSERT_TRUE(RunUntil([&] { return CurrencyMgr::Instance().Gold() > before; }, 120.0f)) << Describe();
}

}  // namespace
