#include "factory/LineRouting.h"

#include <gtest/gtest.h>

namespace {

struct RouteCase {
    int line, factoryLv, shunt;
    LineRoute want;
};

TEST(LineRoutingTest, ALineTakesItsOwnItemsTheLastOpenLineTakesAllAndALockedLineDiscards) {
    const RouteCase cases[] = {
        {1, 3, 2, LineRoute::PassOn},  // meant for line 2: on along the belt
        {2, 3, 2, LineRoute::Take},
        {1, 3, 3, LineRoute::PassOn},
        {2, 3, 3, LineRoute::PassOn},
        {3, 3, 3, LineRoute::Take},
        {3, 4, 3, LineRoute::Take},  // line 4 opened meanwhile: still line 3's
                                     // item
        {3, 3, 1, LineRoute::Take},  // the last open line takes whatever reaches it
        {1, 1, 1, LineRoute::Take},
        {4, 3, 1, LineRoute::Discard},  // a locked line
        {2, 1, 2, LineRoute::Discard},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "line " << c.line << ", level " << c.factoryLv << ", item for " << c.shunt);
        EXPECT_EQ(RouteAtLine(c.line, c.factoryLv, c.shunt), c.want);
    }
}

}  // namespace
