// The market running inside the whole game.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "market/CounterControl.h"
#include "market/CounterOne.h"
#include "market/CounterUnLockTrigger.h"
#include "market/DisplayGoodsControl.h"
#include "market/DisplayGoodsRoot.h"
#include "market/MarketMgr.h"
#include "player/CurrencyMgr.h"
#include "support/LogCapture.h"
#include "support/MarketGame.h"

namespace {

class MarketGameTest : public MarketGame {
protected:
    // Dumps customers, shelves and counters for a failed check. GoogleTest evaluates the streamed
    // message only when the assertion fails, so passing runs do not pay for it. Handles that
    // resolve to null are skipped, which lets the dump work on a half-built market too.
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
    // Gold may not start at zero, so the test waits for a rise over this value and not for a fixed
    // sum.
    const int before = CurrencyMgr::Instance().Gold();
    ASSERT_TRUE(RunUntil([&] { return CurrencyMgr::Instance().Gold() > before; }, 120.0f)) << Describe();
}

TEST_F(MarketGameTest, BusLoadsWaitingAtEmptyShelvesLetEveryoneWithGoodsThroughAndAreServedOnceStocked) {
    // Kind 2's shelf (back row) and kind 3's (front row) run dry while the market is full, and
    // two bus loads that want them arrive on top: bus customers never give up, so they wait.
    keeper->unstocked = {2, 3};
    for (const auto& h : MarketMgr::Instance().displayGoodsControls)
        if (h->bh == 2 || h->bh == 3) h->nowdisplayGoodsRoot->SetGoods(0);
    auto& mgr = CustomerMgr::Instance();
    for (int i = 0; i < mgr.CustomerNumMax; ++i) mgr.AddCustomer();
    std::vector<engine::Handle<engine::Node>> bus;
    // The kinds alternate, giving ten customers for kind 2 and ten for kind 3. The x position
    // cycles from 2.0 to 2.4 in steps of 0.1, so i = 5 starts at 2.0 again.
    for (int i = 0; i < 20; ++i) {
        mgr.AddCustomer(2 + i % 2, {2.0f + 0.1f * static_cast<float>(i % 5), 0.0f, 4.5f});
        // Relies on AddCustomer appending to CustomerSum, so the handle has to be taken before the
        // next customer is added.
        bus.push_back(mgr.CustomerSum.back());
    }
    CounterControl& counters = *MarketMgr::Instance().counterControl.Get();
    const glm::vec3 entry = counters.StartPos->Position();
    // Compares x and z only; a difference in height does not count as distance.
    auto near = [](const glm::vec3& a, const glm::vec3& b, float reach) {
        return glm::length(glm::vec2(a.x - b.x, a.z - b.z)) < reach;
    };
    // The longest any customer with its hands full has been on its way to the checkout: to its
    // queue, or to its place among those waiting for a queue spot.
    float longestWalk = 0.0f;
    // Customer and seconds walked so far. The pointer is used only as a key to compare and is not
    // dereferenced from here.
    std::vector<std::pair<const CustomerControl*, float>> walking;
    auto watch = [&](float dt) {
        for (const CustomerControl* c : Customers()) {
            auto it =
                std::find_if(walking.begin(), walking.end(), [c](const auto& w) { return w.first == c; });
            const glm::vec3 p = c->GetNode()->Position();
            glm::vec3 place;
            // PlaceOf fills in place only for a customer that has one. The && keeps near from
            // reading the unset vector when it returns false.
            const bool waiting = counters.EntryPlaces().PlaceOf(*c->GetNode(), place) && near(p, place, 1.0f);
            // A walk counts only while the customer is heading for the counter, has not started
            // there, is not within 1 m of its waiting place and is not within 2 m of the entry.
            const bool onTheWay = c->customerSearchCdt == CustomerSearchCdt::Counter && !c->HasStart &&
                                  !waiting && !near(p, entry, 2.0f);
            if (!onTheWay) {
                // Any frame off the way drops the entry, so the time measured is one unbroken walk
                // and not the sum of several.
                if (it != walking.end()) walking.erase(it);
            } else if (it == walking.end()) {
                // The first sighting counts as zero and later frames add dt: 31 frames in a row on
                // the way give 30 / 30 = 1 second.
                walking.emplace_back(c, 0.0f);
            } else {
                it->second += dt;
                longestWalk = std::max(longestWalk, it->second);
            }
        }
    };
    constexpr float kDt = 1.0f / 30.0f;
    // The shelves stay dry for 90 seconds while the walks are being timed, which shows whether
    // those waiting at the shelves block customers who already have their goods.
    for (float t = 0.0f; t < 90.0f; t += kDt) {
        scene->Step(kDt);
        watch(kDt);
    }
    for (const auto& h : bus) EXPECT_TRUE(h->ActiveInHierarchy()) << "bus customers wait for their kind";
    keeper->unstocked.clear();
    // A bus customer counts as done once its node is no longer active, so the handles must stay
    // usable after the customer has gone.
    auto servedAll = [&] {
        return std::none_of(bus.begin(), bus.end(), [](const auto& h) { return h->ActiveInHierarchy(); });
    };
    // Stops as soon as the last bus customer is done; 240 seconds is only the limit.
    for (float t = 0.0f; t < 240.0f && !servedAll(); t += kDt) {
        scene->Step(kDt);
        watch(kDt);
    }
    EXPECT_TRUE(servedAll()) << Describe();
    EXPECT_LT(longestWalk, 30.0f) << "seconds from full hands to the checkout entry";
    // An inactive node alone does not tell a served customer from one that left empty-handed, so
    // the log must show that nobody gave up or was removed.
    EXPECT_EQ(LoggedCount("gives up"), 0u);
    EXPECT_EQ(LoggedCount("taken away"), 0u);
}

}  // namespace
