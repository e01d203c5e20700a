// Customers: spawning, needs, searching, giving up and never staying for good.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/InputState.h"
#include "engine/gfx/Camera.h"
#include "engine/nav/NavAgent.h"
#include "framework/ObjectPool.h"
#include "market/BusControl.h"
#include "player/ArrowMgr.h"
#include "player/CameraMgr.h"
#include "player/LabelText.h"
#include "support/LogCapture.h"
#include "support/MarketWorld.h"

namespace {

// The smallest working market: one shelf of kind 1, empty unless a test stocks it, and one open
// counter.
class OneShelfTest : public MarketWorld {
protected:
    static void ExpectNear(const CustomerControl& c, const glm::vec3& at, float reach) {
        const glm::vec3 p = c.GetNode()->Position();
        // Distance on the ground only; a difference in height doesn't count.
        EXPECT_LT(glm::length(glm::vec2(p.x - at.x, p.z - at.z)), reach)
            << "at (" << p.x << ", " << p.z << "), not (" << at.x << ", " << at.z << ")";
    }
    void Seed() override {
        SeedKind(1, 1, 0, 200);
        store.SetInt("COUNTERLV0", 1);
    }
    /// Seconds until the spawn clock next calls for a customer (it restarts at 0 then).
    float SecondsToNextSpawn() {
        auto& mgr = CustomerMgr::Instance();
        float t = 0.0f;
        // Steps scene and manager together and watches for nowTime to fall, which marks the
        // restart. The limit of 60 seconds ends the loop if the clock stands still. The break
        // skips the increment, so a restart in the first frame returns 0.
        for (float last = mgr.nowTime; t < 60.0f; t += 1.0f / 60.0f) {
            scene->Step(1.0f / 60.0f);
            mgr.OnUpdate();
            if (mgr.nowTime < last) break;
            last = mgr.nowTime;
        }
        return t;
    }
};

TEST_F(OneShelfTest, TheSpawnerAddsACustomerAtOnceThenEveryTenOverTheOpenShelfRate) {
    EXPECT_LT(SecondsToNextSpawn(), 0.05f);
    EXPECT_EQ(CustomerMgr::Instance().LiveCount(), 1);
    // One open shelf gives a rate of 0.8, and 10 / 0.8 is 12.5 seconds.
    EXPECT_NEAR(SecondsToNextSpawn(), 12.5f, 0.05f);
}

TEST_F(OneShelfTest, BeforeTheGuideEndsEveryCustomerWantsOneMilkChocolate) {
    // Puts the guide back to unfinished; one piece of kind 1 is then worth 10.
    ArrowMgr::Instance().endnow(false);
    CustomerMgr::Instance().AddCustomer();
    StepFrames(1);
    const auto* c = CustomerMgr::Instance().CustomerSum.back()->GetComponent<CustomerControl>();
    EXPECT_EQ(c->chocolateBh, 1);
    EXPECT_EQ(c->chocolateMaxNum, 1);
    EXPECT_EQ(c->GiveMoneyNum, 10);
}

TEST_F(OneShelfTest, ANewCustomerShowsItsNeedOnItsBubbleAndAReusedOneTheNewNeed) {
    CustomerControl& c = SpawnCustomer(3, {30, 0, 0});
    c.ChangeNeed(3, 5);
    EXPECT_EQ(c.GiveMoneyNum, 150);
    EXPECT_TRUE(c.DialogNeed->ActiveSelf());
    // The list is indexed by kind minus one, so kind 3 has its picture at 2.
    EXPECT_TRUE(c.DialogNeedList[2]->ActiveSelf());
    EXPECT_EQ(LabelText::Get(c.DialogNeedList[2]->Find("num")), "0/5");
    c.RecycleCustomer();
    CustomerControl& again = SpawnCustomer(2, {30, 0, 0});
    EXPECT_EQ(&again, &c);  // the pooled body comes back
    EXPECT_EQ(again.chocolateBh, 2);
    // The picture of the old need has to be switched off, or the reused body would ask for two
    // kinds at once.
    EXPECT_FALSE(again.DialogNeedList[2]->ActiveSelf());
    EXPECT_TRUE(again.DialogNeedList[1]->ActiveSelf());
}

TEST_F(OneShelfTest, AnEmptyHandedWalkerFacingEmptyShelvesGivesUpAtItsSecondSearch) {
    CustomerMgr::Instance().AddCustomer();
    CustomerControl& c = *CustomerMgr::Instance().CustomerSum.back()->GetComponent<CustomerControl>();
    c.ChangeNeed(1, 2);
    // A search comes every three seconds, and the five extra frames make sure it has run. The
    // first one that finds the shelf empty raises waitTimes to 1, the second sends the customer
    // home.
    StepFrames(60 * 3 + 5);
    EXPECT_EQ(c.customerSearchCdt, CustomerSearchCdt::Chocolate);
    EXPECT_EQ(c.waitTimes, 1);
    StepFrames(60 * 3 + 5);
    EXPECT_EQ(c.customerSearchCdt, CustomerSearchCdt::Home);
    EXPECT_EQ(c.customerFace, CustomerFace::Sad);
}

TEST_F(OneShelfTest, ACustomerHoldingSomeChocolateWaitsAtTheShelfAndIsNotCountedStuck) {
    CustomerControl& c = SpawnCustomer(1, Shelf(1, 0).CustomerPos->Position());
    c.ChangeNeed(1, 3);
    // The count and the hand state are set together, as a customer with two of its three pieces
    // would have them.
    c.chocolateNowNum = 2;
    c.customerHandCdt = CustomerHandCdt::Carry;
    // Well past the minute after which a customer that can't reach its goal gives up.
    StepFrames(60 * 150);
    EXPECT_EQ(c.customerSearchCdt, CustomerSearchCdt::Chocolate);
    EXPECT_TRUE(c.GetNode()->ActiveInHierarchy());
}

TEST_F(OneShelfTest, ACustomerWithNoWayToItsGoalGivesUpAfterAMinuteAndIsRecycled) {
    CustomerControl& c = SpawnCustomer(1, {30, 0, 0});
    // Stock gives the customer a shelf to head for, so what ends its visit is the missing way and
    // not an empty shelf.
    Goods(1, 0).SetGoods(3);
    c.Agent()->SetEnabled(false);  // stands where it is whatever it is told
    StepFrames(60 * 62);           // it heads for the shelf at its first search, 3 s in
    EXPECT_EQ(c.customerSearchCdt, CustomerSearchCdt::Chocolate);
    // The minute starts at the first search: 3 + 60 is 63 seconds, so at 62 it is still trying and
    // at 64 it has given up.
    StepFrames(60 * 2);
    EXPECT_EQ(c.customerSearchCdt, CustomerSearchCdt::Home);
    EXPECT_EQ(c.customerFace, CustomerFace::Sad);
    // The way home is blocked as well, so a second minute runs out and the body is recycled where
    // it stands.
    StepFrames(60 * 61);
    EXPECT_FALSE(c.GetNode()->ActiveInHierarchy());
    EXPECT_EQ(CustomerMgr::Instance().LiveCount(), 0);
}

TEST_F(OneShelfTest, BusCustomersAtAnEmptyShelfTakeTheTwoFrontPlacesAndTheRestWaitSetBack) {
    std::vector<CustomerControl*> bus;
    // Spawned this way they keep waiting at the empty shelf, while a walker from AddCustomer goes
    // home at its second search.
    for (int i = 0; i < 5; ++i)
        bus.push_back(&SpawnCustomer(1, {2.0f + 0.5f * static_cast<float>(i), 0, 4.5f}));
    StepFrames(60 * 20);
    CrowdPlaces& places = Shelf(1, 0).Places();
    EXPECT_EQ(places.FrontHeld(), 2);
    EXPECT_EQ(places.Waiting(), 3);
    const glm::vec3 spot = Shelf(1, 0).CustomerPos->Position();
    for (CustomerControl* c : bus) {
        EXPECT_EQ(c->customerSearchCdt, CustomerSearchCdt::Chocolate) << "bus customers never give up";
        glm::vec3 place;
        ASSERT_TRUE(places.PlaceOf(*c->GetNode(), place));
        ExpectNear(*c, place, 0.6f);
        // The front two stand in the goods area, the others a lane's width behind.
        const float back = spot.z - place.z;
        // Behind means towards smaller z, so a waiter's distance comes out positive.
        EXPECT_TRUE(places.InFront(*c->GetNode()) ? back < 0.1f : back > 2.0f) << back;
    }
    // Stock comes: the front two are served, and the waiters nearest move up to take their turn.
    Goods(1, 0).SetGoods(Goods(1, 0).SlotCount());
    // Both groups have to get through in this time: the first two are served and give up their
    // places, then the three waiters move up. Places left held at the end would block later
    // customers.
    StepFrames(60 * 30);
    for (CustomerControl* c : bus) EXPECT_NE(c->customerSearchCdt, CustomerSearchCdt::Chocolate);
    EXPECT_EQ(places.FrontHeld() + places.Waiting(), 0);
}

TEST_F(OneShelfTest, AWaiterHeldUpOnTheWayToItsPlaceIsNotCountedStuck) {
    // These two take the front places, so the third customer is sent to the waiting block.
    for (int i = 0; i < 2; ++i) SpawnCustomer(1, Shelf(1, 0).CustomerPos->Position());
    CustomerControl& held = SpawnCustomer(1, {2.0f, 0, 4.5f});
    StepFrames(60 * 4);  // it has its place in the waiting block, and the crowd holds it up
    ASSERT_TRUE(Shelf(1, 0).Places().Holds(*held.GetNode()));
    ASSERT_FALSE(Shelf(1, 0).Places().InFront(*held.GetNode()));
    // Keeps it away from its place for longer than the one-minute limit. Holding a place is what
    // exempts it, so neither its goal nor the log may show it giving up.
    held.Agent()->SetEnabled(false);
    StepFrames(60 * 70);
    EXPECT_EQ(held.customerSearchCdt, CustomerSearchCdt::Chocolate);
    EXPECT_EQ(LoggedCount("gives up"), 0u);
}

TEST_F(OneShelfTest, AWalkerStalledBehindAStandingCustomerStepsAsideAndGetsThrough) {
    // One customer stands at the east front place of the shelf, next to the end of the row of
    // shelves; another comes round that end on its way to the west front place.
    CrowdPlaces& places = Shelf(1, 0).Places();
    // Fills place 0 for a moment so that the second customer settles at place 1. Recycling it then
    // frees place 0, and the walker has to pass the one who stays.
    CustomerControl& leaving = SpawnCustomer(1, places.FrontPlace(0));
    CustomerControl& standing = SpawnCustomer(1, places.FrontPlace(1));
    StepFrames(60 * 4);
    leaving.RecycleCustomer();
    ASSERT_TRUE(places.InFront(*standing.GetNode()));
    CustomerControl& walker = SpawnCustomer(1, {1.5f, 0, -6.0f});
    StepFrames(60 * 30);
    glm::vec3 place;
    ASSERT_TRUE(places.PlaceOf(*walker.GetNode(), place));
    ExpectNear(walker, place, 0.6f);
}

TEST_F(OneShelfTest, TheCapCountsOnlyLiveCustomers) {
    auto& mgr = CustomerMgr::Instance();
    for (int i = 0; i < 30; ++i) mgr.AddCustomer();
    EXPECT_EQ(mgr.LiveCount(), 30);
    // The customer over the cap is dropped without an error, and the count stays at 30.
    mgr.AddCustomer();
    EXPECT_EQ(mgr.LiveCount(), 30);
    // Leaves 29 live customers, so the next one is let in and the count is 30 again.
    mgr.CustomerSum.front()->GetComponent<CustomerControl>()->RecycleCustomer();
    mgr.AddCustomer();
    EXPECT_EQ(mgr.LiveCount(), 30);
}

TEST_F(OneShelfTest, NoSpawnPointsMeansNoWalkersAndNoFault) {
    // With no point to start from, AddCustomer has to return without adding anyone.
    CustomerMgr::Instance().CustomerPosStart.clear();
    CustomerMgr::Instance().AddCustomer();
    EXPECT_EQ(CustomerMgr::Instance().LiveCount(), 0);
}

class NoCounterYetTest : public MarketWorld {
protected:
    // No counter level is written to the save, so the checkout has no queue to offer.
    void Seed() override { SeedKind(1, 1, 0, 200); }
};

TEST_F(NoCounterYetTest, ACustomerWaitingForAQueueSpotIsNotCountedStuckWhereverTheCrowdHoldsIt) {
    CustomerControl& c = SpawnCustomer(1, {-2.0f, 0, 2.0f});
    c.ChangeNeed(1, 1);
    c.GetChocolate(nullptr);  // hands full: off to the checkout, where no counter is open yet
    StepFrames(60 * 2);
    ASSERT_EQ(c.customerSearchCdt, CustomerSearchCdt::Counter);
    // With no queue spot to give, the checkout keeps the customer at an entry place, and this is
    // what spares it from the stuck limit.
    ASSERT_TRUE(Counters().EntryPlaces().Holds(*c.GetNode()));
    c.Agent()->SetEnabled(false);  // far from its place and going nowhere
    StepFrames(60 * 70);
    EXPECT_EQ(c.customerSearchCdt, CustomerSearchCdt::Counter);
    EXPECT_EQ(LoggedCount("gives up"), 0u);
}

struct BusCase {
    const char* what;
    int kinds;  ///< kinds 1..kinds bought
    int wantedCount;
};

class BusTest : public MarketWorld, public ::testing::WithParamInterface<BusCase> {
    void Seed() override {
        // Kinds above the case's number get -1, not bought. With kinds at 3, kinds 1 to 3 have one
        // shelf, and 4 and 5 have none.
        for (int k = 1; k <= 5; ++k) SeedKind(k, k <= GetParam().kinds ? 1 : -1, 0, 0);
    }
};

TEST_P(BusTest, TheBusDropsTenCustomersOfTheOpenKindsOnTopOfTheCap) {
    auto& mgr = CustomerMgr::Instance();
    // At empty shelves the walkers would turn for home at their second search, about six seconds
    // in, and could spoil the head count taken after eight.
    for (int k = 1; k <= GetParam().kinds; ++k) Goods(k, 0).SetGoods(Goods(k, 0).SlotCount());
    // Fills the cap, so the ten from the bus can only come on top of it.
    for (int i = 0; i < 30; ++i) mgr.AddCustomer();
    const int before = mgr.LiveCount();
    engine::Node* bus = ObjectPool::Instance().GetGO("AD", "Bus", nullptr, false);
    ASSERT_NE(bus, nullptr);
    bus->GetComponent<BusControl>()->OnStart();
    StepFrames(60 * 8);
    EXPECT_EQ(mgr.LiveCount(), before + 10) << GetParam().what;
    // New customers are added at the back, so the last ten are the riders.
    for (size_t i = mgr.CustomerSum.size() - 10; i < mgr.CustomerSum.size(); ++i) {
        const auto* c = mgr.CustomerSum[i]->GetComponent<CustomerControl>();
        EXPECT_GE(c->chocolateBh, 1);
        EXPECT_LE(c->chocolateBh, GetParam().kinds);
        EXPECT_EQ(c->chocolateMaxNum, GetParam().wantedCount);
        EXPECT_EQ(c->customerBus, CustomerBus::Is);
    }
    StepFrames(60 * 6);
    EXPECT_FALSE(bus->ActiveSelf());  // drove off and went back to the pool
}

/// The market seen through the game's camera, following the player.
class BubbleTest : public MarketWorld {
protected:
    void SetUp() override {
        MarketWorld::SetUp();
        ManagerManifest::InitOnly({"CameraMgr"});
        // Must be the same size that BubbleHeightOnScreen projects to.
        scene->GetOrAddSystem<engine::InputState>().screenSize = {540.0f, 960.0f};
        CustomerMgr::Instance().rangecus = 0.0f;
    }
    void Seed() override { SeedKind(1, 1, 0, 0); }
    /// Screen pixels from the top to the bottom of a customer's bubble picture.
    float BubbleHeightOnScreen(const CustomerControl& c) {
        const engine::Camera* camera =
            CameraMgr::Instance().Camera.Get()->GetComponentInChildren<engine::Camera>();
        const engine::Node& bubble = *c.DialogNeed.Get();
        // Half the picture's height along the bubble's own up direction, so its tilt is taken into
        // account. At scale 1 the picture is 0.72 units high.
        const glm::vec3 half = bubble.Up() * (0.36f * bubble.LossyScale().y);
        const glm::vec2 screen(540.0f, 960.0f);
        return glm::distance(glm::vec2(camera->WorldToScreen(bubble.Position() + half, screen)),
                             glm::vec2(camera->WorldToScreen(bubble.Position() - half, screen)));
    }
};

TEST_F(BubbleTest, BubblesKeepOneSizeOnScreenNearAndFarFromTheCamera) {
    CustomerControl& near = SpawnCustomer(1, {2.0f, 0, -24.0f});
    CustomerControl& far = SpawnCustomer(1, {-4.0f, 0, 2.0f});
    CustomerMgr::Instance().ArrangeBubbles();
    const float h = BubbleHeightOnScreen(near);
    // Rules out two bubbles that match because both have shrunk to almost nothing.
    EXPECT_GT(h, 30.0f);
    // The allowed difference is two percent: one pixel for a bubble 50 pixels high.
    EXPECT_NEAR(BubbleHeightOnScreen(far), h, 0.02f * h);
    EXPECT_TRUE(near.DialogBG->ActiveSelf());
    EXPECT_TRUE(far.DialogBG->ActiveSelf()) << "far apart: no fold";
}

TEST_F(BubbleTest, TwelveCustomersStandingTogetherShowOneBubbleCountingThem) {
    std::vector<CustomerControl*> crowd;
    // Three columns and four rows, 0.4 units apart, with kinds 1 and 2 in turn, so bodies with
    // different needs are folded together too.
    for (int i = 0; i < 12; ++i)
        crowd.push_back(&SpawnCustomer(1 + i % 2, {4.0f + 0.4f * static_cast<float>(i % 3), 0,
                                                   2.0f + 0.4f * static_cast<float>(i / 3)}));
    CustomerControl& other = SpawnCustomer(1, {-6.0f, 0, 3.0f});
    CustomerMgr::Instance().ArrangeBubbles();
    // Which customer keeps the bubble is left open; the test counts the visible ones and expects a
    // single one that includes its own customer in the twelve.
    int shown = 0;
    for (CustomerControl* c : crowd)
        if (c->DialogBG->ActiveInHierarchy()) {
            ++shown;
            ASSERT_TRUE(c->DialogCount->ActiveInHierarchy());
            EXPECT_EQ(LabelText::Get(c->DialogCountNum.Get()), "x12");
        }
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(other.DialogBG->ActiveInHierarchy()) << "one standing apart keeps its own bubble";
    EXPECT_FALSE(other.DialogCount->ActiveInHierarchy());
    // They walk apart: the bubbles unfold.
    crowd.front()->RecycleCustomer();
    // Three units apart along x, from -7 for the second customer to 23 for the last. The first was
    // recycled, so the loops start at 1.
    for (size_t i = 1; i < crowd.size(); ++i) crowd[i]->GetNode()->SetPosition({-10.0f + 3.0f * i, 0, -5.0f});
    StepFrames(1);
    CustomerMgr::Instance().ArrangeBubbles();
    for (size_t i = 1; i < crowd.size(); ++i) {
        EXPECT_TRUE(crowd[i]->DialogBG->ActiveInHierarchy());
        EXPECT_FALSE(crowd[i]->DialogCount->ActiveInHierarchy());
    }
}

class BusCrowdTest : public MarketWorld {
    void Seed() override { SeedKind(1, 1, 0, 0); }
};

TEST_F(BusCrowdTest, BusesBeyondWhatTheCrowdCanTakeLeaveNoRiderStandingUnplaced) {
    // Twenty buses on top of the walk-in cap ask for 200 riders, more than the crowd steers.
    auto& mgr = CustomerMgr::Instance();
    for (int i = 0; i < CustomerMgr::Instance().CustomerNumMax; ++i) mgr.AddCustomer();
    std::vector<engine::Node*> buses;
    for (int i = 0; i < 20; ++i) {
        engine::Node* bus = ObjectPool::Instance().GetGO("AD", "Bus", nullptr, false);
        ASSERT_NE(bus, nullptr);
        bus->GetComponent<BusControl>()->OnStart();
        buses.push_back(bus);
    }
    StepFrames(60 * 10);
    // More than the 30 walk-ins and three full buses together, so a good part of the riders did
    // get off.
    EXPECT_GT(mgr.LiveCount(), 60);
    for (const auto& h : mgr.CustomerSum) {
        // An agent without room in the crowd would be off the mesh and stand still for good, so
        // walk-ins and riders are both checked.
        const auto* agent = h->GetComponent<engine::NavAgent>();
        ASSERT_NE(agent, nullptr);
        EXPECT_TRUE(agent->IsOnNavMesh()) << h->Path();
    }
    // Riders have to be held back before the crowd is asked for a place, not after it has refused
    // one.
    EXPECT_EQ(LoggedCount("the crowd is full"), 0u);
    // Staff hired later still find room in the crowd.
    EXPECT_GE(CustomerMgr::CrowdRoom(), CustomerMgr::StaffReserve);
    // Riders the crowd could not take stay aboard; every bus drives off in the end.
    StepFrames(60 * 60);
    // An inactive bus has gone back to the pool, even if some of its riders never got off.
    for (engine::Node* bus : buses) EXPECT_FALSE(bus->ActiveSelf());
}

// These texts may hold spaces because they are printed with a failure and don't name the tests.
// The wanted count goes from 1 piece with one open kind to 2 with three and 3 with four.
INSTANTIATE_TEST_SUITE_P(Open, BusTest,
                         ::testing::Values(BusCase{"kind 1 only", 1, 1}, BusCase{"kinds 1 to 3", 3, 2},
                                           BusCase{"kinds 1 to 4", 4, 3}));

}  // namespace
