// Crowd places: who stands where at a shelf or beside the checkout, and who moves up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "market/CrowdPlaces.h"
#include "support/FreshGame.h"

namespace {

// A shelf facing south: its spot at the origin, along x; the waiting block starts 2.5 m behind
// the spot and grows further south.
class CrowdPlacesTest : public FreshGame {
protected:
    void SetUp() override {
        FreshGame::SetUp();
        // The arguments are the spot, the axis the front pair stands along, the middle of the
        // first waiting row and the direction in which rows are added. The rows themselves run at
        // right angles to that direction.
        places.Layout({0, 0, 0}, {1, 0, 0}, {0, 0, -2.5f}, {0, 0, -1});
    }
    // Without a position every customer stands on the same point, so a test about who is nearest
    // has to pass its own.
    engine::Node& Customer(const glm::vec3& at = {0, 0, 5}) {
        engine::Node* n = scene->CreateNode("customer" + std::to_string(count_++));
        n->SetPosition(at);
        return *n;
    }
    static void ExpectAt(const glm::vec3& got, float x, float z, const std::string& what) {
        EXPECT_NEAR(got.x, x, 1e-4f) << what;
        EXPECT_NEAR(got.z, z, 1e-4f) << what;
    }

    CrowdPlaces places;

private:
    int count_ = 0;
};

TEST_F(CrowdPlacesTest, TwoStandBesideTheSpotAndTheRestWaitInRowsOfThreeBehind) {
    struct Expected {
        float x, z;
        const char* what;
    };
    const Expected expected[] = {
        {-1.15f, 0.0f, "front left"}, {1.15f, 0.0f, "front right"}, {0.0f, -2.5f, "first row middle"},
        {-1.0f, -2.5f, "first row"},  {1.0f, -2.5f, "first row"},   {0.0f, -3.5f, "second row middle"},
    };
    // The order of taking is what is tested: left and right front places 1.15 m off the spot, then
    // a row from its middle outwards, with the next row 1 m further back.
    for (const Expected& e : expected) ExpectAt(places.Take(Customer()), e.x, e.z, e.what);
    EXPECT_EQ(places.FrontHeld(), 2);
    EXPECT_EQ(places.Waiting(), 4);
}

TEST_F(CrowdPlacesTest, ACustomerKeepsItsPlaceAndOneWithoutAPlaceHasNothingToGiveUp) {
    engine::Node& a = Customer();
    engine::Node& b = Customer();
    places.Take(a);
    const glm::vec3 atB = places.Take(b);
    const int revision = places.Revision();
    ExpectAt(places.Take(b), atB.x, atB.z, "asked again");
    // This customer never took a place, so releasing it must move nobody, and Revision, which goes
    // up when a front place is freed and a waiter moves into it, stays as it was.
    places.Release(Customer());
    EXPECT_EQ(places.Revision(), revision);
    EXPECT_TRUE(places.InFront(b));
}

TEST_F(CrowdPlacesTest, AFreedFrontPlaceGoesToTheWaiterStandingNearestToIt) {
    engine::Node& left = Customer();
    engine::Node& right = Customer();
    places.Take(left);
    places.Take(right);
    // The choice goes by where the bodies stand, not by who took a place first: to the freed place
    // at (1.15, 0) farOff has about 3.3 m to go, close about 2.0 m.
    engine::Node& farOff = Customer({-1.0f, 0, -2.5f});  // first to wait, but held up on the left
    engine::Node& close = Customer({1.0f, 0, -2.0f});
    places.Take(farOff);
    places.Take(close);
    const int revision = places.Revision();
    places.Release(right);
    EXPECT_GT(places.Revision(), revision);
    EXPECT_TRUE(places.InFront(close));
    EXPECT_FALSE(places.InFront(farOff));
    glm::vec3 at;
    ASSERT_TRUE(places.PlaceOf(close, at));
    ExpectAt(at, 1.15f, 0.0f, "the freed place");
    EXPECT_FALSE(places.Holds(right));
}

TEST_F(CrowdPlacesTest, ACustomerBackInThePoolHoldsNoPlace) {
    engine::Node& gone = Customer();
    places.Take(gone);
    gone.SetActive(false);  // recycled without a word
    ExpectAt(places.Take(Customer()), -1.15f, 0.0f, "the pooled body's front place");
    EXPECT_EQ(places.FrontHeld(), 1);
}

TEST_F(CrowdPlacesTest, WithoutFrontPlacesEveryoneWaitsInTheBlockWhichGrowsAsFarAsItMust) {
    CrowdPlaces entry(0);
    entry.Layout({0, 0, 0}, {1, 0, 0}, {-3, 0, 0}, {-1, 0, 0});  // rows grow west, across z
    std::vector<engine::Node*> crowd;
    for (int i = 0; i < 7; ++i) crowd.push_back(&Customer());
    glm::vec3 last{0.0f};
    for (engine::Node* c : crowd) last = entry.Take(*c);
    ExpectAt(last, -5.0f, 0.0f, "third row middle");
    EXPECT_EQ(entry.FrontHeld(), 0);
    EXPECT_EQ(entry.Waiting(), 7);
    // The second to come held the first row's place at z = 1. Nobody shifts into the gap; the next
    // customer gets it, not a place further back.
    entry.Release(*crowd[1]);
    ExpectAt(entry.Take(Customer()), -3.0f, 1.0f, "the freed first-row place is taken first");
}

}  // namespace
