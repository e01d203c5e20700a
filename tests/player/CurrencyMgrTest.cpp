/*
 * Checks the player's balance: its default per world, saving, the message sent on each write, the
 * income boost and the limit at huge sums. Tests drive the CurrencyMgr instance directly and watch
 * it from three sides: the balance it returns, the saved key, and the messages or signals
 * listeners receive.
 */
#include "player/CurrencyMgr.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "framework/LevelMgr.h"
#include "framework/LocalSave.h"
#include "support/BusRecorder.h"
#include "support/FreshGame.h"

namespace {

using CurrencyMgrTest = FreshGame;

// Turns the payload into a pair so that one EXPECT_EQ compares both numbers and prints both on
// failure.
std::pair<int, int> Change(const SendPayload<SendType::GoldChange>& m) {
    return {m.change, m.balance};
}

TEST_F(CurrencyMgrTest, AFreshWorldStartsWithItsDefaultBalance) {
    auto& gold = CurrencyMgr::Instance();
    gold.Init();
    EXPECT_EQ(gold.Gold(), 50);
    LevelMgr::Instance().level(1);
    BusRecorder<SendType::GoldChange> bus;
    // Clear picks the default of the level set just above. The message reports a change of 0, not
    // the 1950 between the two worlds' balances, so a reset does not look like income.
    gold.Clear();
    EXPECT_EQ(gold.Gold(), 2000);
    ASSERT_EQ(bus.messages.size(), 1u);
    EXPECT_EQ(Change(bus.messages[0]), std::make_pair(0, 2000));
    // A restart there before any change still reads 2000, and world 0 is untouched.
    gold.Init();
    EXPECT_EQ(gold.Gold(), 2000);
    EXPECT_FALSE(LocalSave::HasKey("Gold0"));
}

TEST_F(CurrencyMgrTest, EveryWriteSavesAndAnnouncesTheChangeEvenWhenTheValueIsTheSame) {
    auto& gold = CurrencyMgr::Instance();
    gold.Init();
    BusRecorder<SendType::GoldChange> bus;
    gold.Gold(80);
    gold.Gold(80);
    ASSERT_EQ(bus.messages.size(), 2u);
    EXPECT_EQ(Change(bus.messages[0]), std::make_pair(30, 80));
    EXPECT_EQ(Change(bus.messages[1]), std::make_pair(0, 80));
    EXPECT_EQ(LocalSave::GetInt("Gold0", -1), 80);
}

TEST_F(CurrencyMgrTest, IncomeIsMultipliedByTheBoostButTheBoostDoesNotStack) {
    auto& gold = CurrencyMgr::Instance();
    gold.Init();
    gold.Gold(0);
    gold.DoubleMoney();
    gold.DoubleMoney();
    // A second call leaves the rate at 2, where stacking would give 4. So 12 earns 24, and after
    // the boost ends another 12 brings 36.
    EXPECT_EQ(gold.Rate, 2);
    gold.AddCoin(12);
    EXPECT_EQ(gold.Gold(), 24);
    gold.DoubleMoneyEnd();
    gold.DoubleMoneyEnd();
    EXPECT_EQ(gold.Rate, 1);
    gold.AddCoin(12);
    EXPECT_EQ(gold.Gold(), 36);
}

TEST_F(CurrencyMgrTest, AnIncomeWithAPlaceIsToldToEveryListenerBeforeTheBalanceGrows) {
    auto& gold = CurrencyMgr::Instance();
    gold.Init();
    gold.Gold(0);
    gold.DoubleMoney();
    std::vector<std::pair<int, int>> heard;  // listener, gain
    int balanceSeen = -1;
    const engine::Connection first = gold.IncomeFrom.Connect([&](int gained, const glm::vec3& from) {
        heard.emplace_back(1, gained);
        EXPECT_EQ(from, glm::vec3(1, 2, 3));
        balanceSeen = gold.Gold();
    });
    const engine::Connection second =
        gold.IncomeFrom.Connect([&](int gained, const glm::vec3&) { heard.emplace_back(2, gained); });
    gold.AddCoinFrom(5, glm::vec3(1, 2, 3));
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{1, 10}, {2, 10}}));
    // The listener read the balance during the signal, before the 10 was added.
    EXPECT_EQ(balanceSeen, 0);
    EXPECT_EQ(gold.Gold(), 10);
    gold.AddCoinFrom(0, glm::vec3(0.0f));
    EXPECT_EQ(heard.size(), 2u) << "nothing earned, nothing to fly";
}

TEST_F(CurrencyMgrTest, HugeIncomeSaturatesInsteadOfTurningNegative) {
    auto& gold = CurrencyMgr::Instance();
    // The boosted income of 4,000,000,000 alone is beyond the int maximum of 2,147,483,647, so
    // both the multiplication and the sum need the limit.
    gold.Gold(2'000'000'000);
    gold.DoubleMoney();
    gold.AddCoin(2'000'000'000);
    EXPECT_GT(gold.Gold(), 0);
}

}  // namespace
