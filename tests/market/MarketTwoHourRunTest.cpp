// Two hours of a grown market, kept stocked and staffed, with no bus: customers keep coming and
// paying, nobody stays for good, and the walk-in cap holds. Long: run by `make market-two-hours`.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "player/CurrencyMgr.h"
#include "support/MarketGame.h"

namespace {

class MarketTwoHourRunTest : public MarketGame {};

TEST_F(MarketTwoHourRunTest, CustomersKeepComingAndPayingAndNoneStaysForGood) {
    if (!std::getenv("COCOA_LONG_RUNS")) GTEST_SKIP() << "set COCOA_LONG_RUNS=1 (make market-two-hours)";
    constexpr float kDt = 1.0f / 30.0f;
    constexpr int kWindows = 12;  // ten-minute windows in two hours
    constexpr float kWindowSeconds = 600.0f;
    int maxLive = 0;
    int longLived = 0;
    int windowsWithoutIncome = 0;
    for (int w = 0; w < kWindows; ++w) {
        const int goldBefore = CurrencyMgr::Instance().Gold();
        for (float t = 0.0f; t < kWindowSeconds; t += kDt) {
            scene->Step(kDt);
            const auto live = Customers();
            maxLive = std::max(maxLive, static_cast<int>(live.size()));
            for (const CustomerControl* c : live)
                if (c->aliveSeconds > kWindowSeconds) ++longLived;
        }
        if (CurrencyMgr::Instance().Gold() <= goldBefore) ++windowsWithoutIncome;
    }
    EXPECT_EQ(longLived, 0) << "customer-frames alive for more than ten minutes";
    EXPECT_EQ(windowsWithoutIncome, 0);
    EXPECT_LE(maxLive, CustomerMgr::Instance().CustomerNumMax);
    EXPECT_GT(maxLive, 0);
}

}  // namespace
