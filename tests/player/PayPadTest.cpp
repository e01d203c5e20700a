/*
 * Drives a PayPad through a small behaviour that owns the price and records what the pad reports,
 * then compares the gold balance after a counted number of frames. A typical test binds the pad
 * with Setup, sets price and balance, steps the player on and lets frames pass; the pad reads and
 * lowers the price through its hooks while CurrencyMgr holds the gold. How the player arrives
 * matters: a pad entered by a standing player sleeps, while a one-shot pad takes gold from a
 * player who has stopped walking.
 */
#include "player/PayPad.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ModelRenderer.h"
#include "engine/platform/Haptics.h"
#include "framework/LocalSave.h"
#include "framework/ObjectPool.h"
#include "framework/SoundMgr.h"
#include "framework/Vibration.h"
#include "player/CurrencyMgr.h"
#include "player/SquashPop.h"
#include "sdkbundle/AdManager.h"
#include "support/PlayerWorld.h"

namespace {

/// A pad behaviour with nothing but the protocol: its owed price, completed purchases and the
/// panel state it was told.
class TestPad : public engine::Behaviour {
public:
    int remaining = 0;
    int completed = 0;
    int ticked = 0;
    bool shown = false;
    bool sells = true;
    PayPad pad;

    // The hooks capture this, so the component must stay at its address for as long as the pad
    // holds them. The tests leave interval at 0, and the pad then uses the pace of its kind: a
    // quarter second between one-shot ticks, 1.5 seconds between lump-sum ticks.
    void Setup(PayPadKind kind, float interval = 0.0f) {
        PayPad::Config c;
        c.kind = kind;
        c.interval = interval;
        PayPad::Hooks h;
        h.getRemaining = [this] { return remaining; };
        h.setRemaining = [this](int v) { remaining = v; };
        h.canPay = [this] { return sells; };
        h.onComplete = [this] { ++completed; };
        h.onTicked = [this] { ++ticked; };
        h.onShow = [this](bool on) { shown = on; };
        pad.Bind(*this, c, h);
    }
    // A lump-sum pad depends on this call: stepping on merely arms it, and the next frame starts
    // its run.
    void Update() override { pad.Update(); }
};

class PayPadTest : public PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        CurrencyMgr::Instance().Init();
        padNode = scene->CreateNode("pad");
        pad = padNode->AddComponent<TestPad>();
    }
    /// The player walks onto `p` and carries on as before (standing still, unless told to walk).
    bool StepOn(PayPad& p) {
        auto& condition = PlayerMgr::Instance().playerMoveCondition;
        const PlayerMoveCondition before = condition;
        // The pad looks at the move condition at the moment of entry, so Move is needed just for
        // the OnEnter call. Putting the old value back leaves a standing player standing, which a
        // one-shot pad needs before it takes gold.
        condition = PlayerMoveCondition::Move;
        const bool on = p.OnEnter(Character());
        condition = before;
        return on;
    }
    void Gold(int g) { CurrencyMgr::Instance().Gold(g); }
    int Gold() const { return CurrencyMgr::Instance().Gold(); }
    /// Gold taken by each tick of an instalment pad over `frames`, as the balance shows it.
    std::vector<int> Payments(int frames) {
        std::vector<int> out;
        int before = Gold();
        for (int i = 0; i < frames; ++i) {
            StepFrames(1);
            // A frame without a change in the balance adds no entry, so a tick that pays 0 is
            // missing from the list.
            if (Gold() != before) out.push_back(before - Gold());
            before = Gold();
        }
        return out;
    }

    engine::Node* padNode = nullptr;
    TestPad* pad = nullptr;
};

TEST_F(PayPadTest, OnlyThePlayersOwnBodyCountsAsThePlayer) {
    engine::Node* farmer = scene->CreateNode("farmer");
    farmer->tag = "Player";
    farmer->layer = 7;
    engine::Node* stranger = scene->CreateNode("stranger");
    stranger->tag = "Player";
    stranger->layer = 11;  // the right layer, but not the player's behaviour
    engine::Node* customer = scene->CreateNode("customer");
    customer->tag = "Customer";
    EXPECT_TRUE(PayPad::IsPlayerBody(Character()));
    EXPECT_FALSE(PayPad::IsPlayerBody(*farmer));
    EXPECT_FALSE(PayPad::IsPlayerBody(*stranger));
    EXPECT_FALSE(PayPad::IsPlayerBody(*customer));

    pad->Setup(PayPadKind::OneShot);
    pad->remaining = 100;
    Gold(500);
    EXPECT_FALSE(pad->pad.OnEnter(*farmer));
    EXPECT_FALSE(pad->pad.Ticking());
    // One second is time enough for four one-shot ticks, so an unchanged balance shows that no run
    // was started.
    StepFrames(60);
    EXPECT_EQ(Gold(), 500);
    // A farmer leaving does not stop the player's run either.
    EXPECT_TRUE(StepOn(pad->pad));
    EXPECT_FALSE(pad->pad.OnExit(*farmer));
    EXPECT_TRUE(pad->pad.Ticking());
}

// A purchase that opens a pad under the player, or puts the player onto one, must not spend
// the gold on it: only a step onto the pad wakes it.
TEST_F(PayPadTest, APadThatAppearsUnderAStandingPlayerSleepsUntilThePlayerStepsOffAndOn) {
    // The same pad is bound again for each kind. The OnExit at the end of the loop body takes the
    // player off, so the next kind begins with a fresh arrival.
    for (PayPadKind kind : {PayPadKind::OneShot, PayPadKind::LumpSumUpgrade, PayPadKind::Instalment}) {
        SCOPED_TRACE(static_cast<int>(kind));
        pad->Setup(kind);
        pad->remaining = 100;
        pad->shown = false;
        Gold(500);
        EXPECT_FALSE(pad->pad.OnEnter(Character())) << "arrived standing still";
        EXPECT_TRUE(pad->pad.PlayerOn());
        EXPECT_TRUE(pad->pad.Asleep());
        EXPECT_FALSE(pad->shown) << "a sleeping upgrade pad shows no panel";
        // 200 frames are 3.3 seconds, longer than two of the slowest intervals, so a pad that was
        // merely late would be caught too.
        StepFrames(200);
        EXPECT_EQ(Gold(), 500);
        EXPECT_EQ(pad->remaining, 100);

        // Leaving is what ends the sleep; the step back on then counts as a real arrival and the
        // full 100 is paid.
        pad->pad.OnExit(Character());
        EXPECT_FALSE(pad->pad.Asleep());
        EXPECT_TRUE(StepOn(pad->pad));
        StepFrames(200);
        EXPECT_EQ(Gold(), 400);
        EXPECT_EQ(pad->remaining, 0);
        pad->pad.OnExit(Character());
    }
}

TEST_F(PayPadTest, AOneShotPadTakesTheBalanceUpToThePriceOnEachTick) {
    pad->Setup(PayPadKind::OneShot);
    pad->remaining = 500;
    Gold(120);
    // The request counter runs on across tests, so the checks below use the difference from this
    // starting value.
    const int ads = AdManager::InterstitialRequests();
    StepOn(pad->pad);
    // At sixty frames a second 14 frames are 0.233 s and 16 are 0.267 s, so the two checks stand
    // on either side of the first tick.
    StepFrames(14);
    EXPECT_EQ(Gold(), 120) << "nothing before the first quarter second";
    StepFrames(2);
    EXPECT_EQ(Gold(), 0);
    // The tick takes the smaller of balance and price: 120 of 500 leaves 380 owed. Later 400 gold
    // meets a price of 380 and 20 is left over.
    EXPECT_EQ(pad->remaining, 380);
    EXPECT_EQ(AdManager::InterstitialRequests() - ads, 1);
    StepFrames(30);
    EXPECT_EQ(AdManager::InterstitialRequests() - ads, 1) << "no gold, no coins";
    Gold(400);
    StepFrames(16);
    EXPECT_EQ(Gold(), 20);
    EXPECT_EQ(pad->remaining, 0);
    EXPECT_EQ(pad->completed, 1);
    EXPECT_FALSE(pad->pad.Ticking());
}

TEST_F(PayPadTest, ACompletedPurchaseBurstsAtThePlayerPopsTheModelsAndBuzzesUnlessTheSoundIsOff) {
    std::vector<int> buzzes;
    // The sink writes to a local vector, so it is taken out again at the end of the test.
    engine::Haptics::SetSink([&buzzes](int ms) { buzzes.push_back(ms); });
    engine::Node* model = padNode->CreateChild("model");
    model->AddComponent<engine::MeshRenderer>();
    engine::Node* statue = padNode->CreateChild("statue");  // shown by a model file, not a unit shape
    statue->AddComponent<engine::ModelRenderer>();
    engine::Node* spots = padNode->CreateChild("CustomerPos");  // read by game code: never scaled
    // The mesh sits below CustomerPos and not on it; the check further down expects that
    // CustomerPos itself gets no SquashPop.
    spots->CreateChild("0")->AddComponent<engine::MeshRenderer>();
    spots->CreateChild("trigger")->AddComponent<TestPad>();
    pad->Setup(PayPadKind::OneShot);
    for (const bool soundOn : {true, false}) {
        LocalSave::SetBool(SoundMgr::SOUNDON, soundOn);
        buzzes.clear();
        pad->remaining = 100;
        Gold(100);
        StepOn(pad->pad);
        StepFrames(16);
        ASSERT_EQ(pad->remaining, 0);
        EXPECT_EQ(buzzes, soundOn ? std::vector<int>{Vibration::PurchaseMs} : std::vector<int>{});
        EXPECT_NE(Character().Find("levelUpPlayer(Clone)"), nullptr) << "the burst where the player stands";
        EXPECT_NE(model->GetComponent<SquashPop>(), nullptr);
        EXPECT_NE(statue->GetComponent<SquashPop>(), nullptr);
        EXPECT_EQ(spots->GetComponent<SquashPop>(), nullptr);
        // Half a second is enough for the pop to end, and the scale must be back at exactly 1,
        // with no leftover from the squash.
        StepFrames(30);
        EXPECT_EQ(model->LocalScale(), glm::vec3(1.0f));
        pad->pad.OnExit(Character());
    }
    engine::Haptics::SetSink(nullptr);
}

// Taking the plain minimum of balance and price would pay -30 here, lifting the price from 50 to
// 80 and the balance to 0. Both must stay as they are.
TEST_F(PayPadTest, ANegativeBalanceGivesNothingAndRaisesNoPrice) {
    pad->Setup(PayPadKind::OneShot);
    pad->remaining = 50;
    Gold(-30);
    StepOn(pad->pad);
    StepFrames(40);
    EXPECT_EQ(Gold(), -30);
    EXPECT_EQ(pad->remaining, 50);
}

TEST_F(PayPadTest, SteppingOnTwiceNeverStacksASecondTick) {
    pad->Setup(PayPadKind::OneShot);
    pad->remaining = 1000;
    Gold(10);
    StepOn(pad->pad);
    StepFrames(5);
    StepOn(pad->pad);
    // Sixteen frames have passed since the first step but just 11 since the second. A tick left
    // over from the first step would have taken the 10 gold by now.
    StepFrames(11);
    EXPECT_EQ(pad->remaining, 1000) << "the first call was replaced, not kept";
    // The balance is refilled before each frame, so a tick always finds 10 gold. By the end 71
    // frames have passed since the second step, which holds four quarter seconds: 1000 - 4 x 10 =
    // 960.
    for (int i = 0; i < 60; ++i) {
        Gold(10);
        StepFrames(1);
    }
    EXPECT_EQ(pad->remaining, 960) << "one tick per quarter second";
}

// canPay is asked at two moments: on entry, where a refusal keeps the run from starting, and again
// during the run, where it ends the ticking before any gold is taken.
TEST_F(PayPadTest, APadWithNothingToSellNeitherStartsNorKeepsTicking) {
    pad->Setup(PayPadKind::OneShot);
    pad->remaining = 100;
    pad->sells = false;
    Gold(500);
    StepOn(pad->pad);
    EXPECT_FALSE(pad->pad.Ticking());
    pad->sells = true;
    StepOn(pad->pad);
    pad->sells = false;
    StepFrames(20);
    EXPECT_EQ(Gold(), 500);
    EXPECT_FALSE(pad->pad.Ticking());
}

TEST_F(PayPadTest, ALumpSumUpgradePadBuysOneLevelPerVisit) {
    pad->Setup(PayPadKind::LumpSumUpgrade);
    pad->remaining = 500;
    Gold(2000);
    StepOn(pad->pad);
    EXPECT_TRUE(pad->shown);
    EXPECT_FALSE(pad->pad.Ticking()) << "armed, started by the next frame";
    // One frame starts the armed run and 16 more carry it past the quarter second.
    StepFrames(17);
    EXPECT_EQ(pad->completed, 1);
    EXPECT_EQ(Gold(), 1500);
    pad->remaining = 600;  // the owner's level setter loads the next price
    // The player is still on the pad with 1500 gold and a price of 600, yet nothing is bought,
    // because a new purchase needs OnExit and a new step on. After that 1500 - 600 leaves 900.
    StepFrames(200);
    EXPECT_EQ(Gold(), 1500);
    pad->pad.OnExit(Character());
    EXPECT_FALSE(pad->shown);
    StepOn(pad->pad);
    StepFrames(17);
    EXPECT_EQ(pad->completed, 2);
    EXPECT_EQ(Gold(), 900);
}

// The first tick comes after a quarter second and the next one 90 frames later. After 17 + 85
// frames the 50 gold is still there, and six frames more bring the second tick, which lowers the
// price from 200 to 150.
TEST_F(PayPadTest, ALumpSumUpgradePadTicksEveryOneAndAHalfSeconds) {
    pad->Setup(PayPadKind::LumpSumUpgrade);
    pad->remaining = 500;
    Gold(300);
    StepOn(pad->pad);
    StepFrames(17);
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(pad->remaining, 200);
    Gold(50);
    StepFrames(85);
    EXPECT_EQ(Gold(), 50);
    StepFrames(6);
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(pad->remaining, 150);
}

TEST_F(PayPadTest, AnUpgradePadAtTheTopLevelNeverTicks) {
    pad->Setup(PayPadKind::LumpSumUpgrade);
    pad->remaining = 10;
    // The player can afford the price of 10, so endLv is the one thing that keeps the pad from
    // ticking.
    pad->pad.endLv = true;
    Gold(100);
    StepOn(pad->pad);
    StepFrames(30);
    EXPECT_FALSE(pad->pad.Ticking());
    EXPECT_EQ(Gold(), 100);
}

// One run of an instalment pad: the price, the starting gold, the payments other than zero in
// order, and how often the purchase completes.
struct InstalmentCase {
    int owed, gold;
    std::vector<int> payments;
    int completed;
};

// The first instalment is a quarter of the price in whole numbers, and each later one is 1 larger,
// cut to what is still owed. For 20 that gives 5, 6, 7 and then 2 instead of 8. An instalment that
// the balance can't cover ends the run: 600 - 250 - 251 leaves 99, less than the 252 due next.
TEST_F(PayPadTest, AnInstalmentPadPaysAQuarterThenOneMoreEachTick) {
    const InstalmentCase cases[] = {
        {1000, 5000, {250, 251, 252, 247}, 1},
        {20, 100, {5, 6, 7, 2}, 1},
        {5, 100, {1, 2, 2}, 1},
        {3, 100, {1, 2}, 1},         // the first tick pays 0 and flies no coins
        {1000, 600, {250, 251}, 0},  // 99 left is below the next instalment: the run stops
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.owed << " owed with " << c.gold);
        pad->Setup(PayPadKind::Instalment);
        pad->completed = 0;
        pad->remaining = c.owed;
        Gold(c.gold);
        StepOn(pad->pad);
        EXPECT_EQ(Payments(120), c.payments);
        EXPECT_EQ(pad->completed, c.completed);
        EXPECT_FALSE(pad->pad.Ticking());
        // OnceMoney must be back at 0 after a finished run and after one that ran out of gold, so
        // that no instalment size carries over.
        EXPECT_EQ(pad->pad.OnceMoney, 0);
        pad->pad.OnExit(Character());
        StepFrames(2);
    }
}

TEST_F(PayPadTest, AnInstalmentPadPaysWhileThePlayerWalksAndAWholePadDoesNot) {
    PlayerMgr::Instance().playerMoveCondition = PlayerMoveCondition::Move;
    pad->Setup(PayPadKind::Instalment);
    pad->remaining = 8;
    Gold(100);
    StepOn(pad->pad);
    StepFrames(20);
    // A quarter of 8 is 2, and 20 frames hold one such tick.
    EXPECT_EQ(Gold(), 98);
    pad->pad.OnExit(Character());

    engine::Node* other = scene->CreateNode("other");
    TestPad* whole = other->AddComponent<TestPad>();
    whole->Setup(PayPadKind::OneShot);
    whole->remaining = 8;
    // StepOn puts back the Move condition it found, so the player still counts as walking and the
    // whole price waits until Idle is set below.
    StepOn(whole->pad);
    StepFrames(30);
    EXPECT_EQ(Gold(), 98);
    PlayerMgr::Instance().playerMoveCondition = PlayerMoveCondition::Idle;
    StepFrames(16);
    EXPECT_EQ(Gold(), 90);
}

TEST_F(PayPadTest, CoinsFlyToThePadsPriceLabelWhileItIsShownAndToThePadOtherwise) {
    padNode->SetPosition({3, 0, -21});
    engine::Node* unlock = scene->CreateNode("Unlock", padNode);
    engine::Node* label = scene->CreateNode("num", unlock);
    // The Unlock node adds no offset of its own, so the label stands at (3, 0.3, -21.7), which is
    // where the coins must land.
    label->SetLocalPosition({0, 0.3f, -0.7f});
    engine::Node* deeper = scene->CreateNode("Unlock", scene->CreateNode("sign", label));
    scene->CreateNode("num", deeper);  // a deeper price label loses to the pad's own
    EXPECT_EQ(PayPad::FindPriceLabel(*padNode), label);

    pad->Setup(PayPadKind::OneShot);
    pad->remaining = 1000;
    Gold(10);
    auto landings = [&] {
        // Tick is called directly, without a step onto the pad, so the landing place is tested
        // apart from the timing.
        pad->pad.Tick();
        StepFrames(80);  // every coin of the tick has landed
        std::vector<glm::vec3> out;
        for (const auto& coin : ObjectPool::Instance().PoolTrans()->Children())
            out.push_back(coin->Position());
        return out;
    };
    for (const glm::vec3& at : landings())
        EXPECT_NEAR(glm::distance(at, glm::vec3(3, 0.3f, -21.7f)), 0.0f, 1e-4f);
    // The first tick emptied the balance and a tick without gold flies no coins, so it is filled
    // again. The second check covers all the coins under the pool node, so it also needs the
    // earlier ones to be flown again and not left at the label.
    Gold(10);
    unlock->SetActive(false);
    for (const glm::vec3& at : landings()) EXPECT_NEAR(glm::distance(at, glm::vec3(3, 0, -21)), 0.0f, 1e-4f);
}

}  // namespace
