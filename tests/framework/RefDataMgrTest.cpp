/*
 * Covers how tab-separated tables become typed rows, what a missing table does, and how shop items
 * combine those rows with saved values. Rows live in a static map per row type, so they are shared
 * by all code and must be emptied when the game object goes. The last test checks the day count
 * between a saved date text and a given day.
 */
#include "framework/RefDataMgr.h"

#include <gtest/gtest.h>

#include "framework/LocalAssetMgr.h"
#include "framework/RefShop.h"
#include "framework/RefTask.h"
#include "framework/ShopMgr.h"
#include "framework/SignMgr.h"
#include "framework/TaskMgr.h"
#include "support/FreshGame.h"
#include "support/LogCapture.h"

namespace {

using RefDataMgrTest = FreshGame;

TEST_F(RefDataMgrTest, RowsAreTypedAndKeyedByTheirKeyColumn) {
    // The row for key 4 stops after its second column, and its absent Param reads as 0.
    RefDataMgr::StoreRows<RefShop>(
        D2TableMgr::LoadTable("d\nItemId\tUnLockType\tParam\tDesc\n3\ttask\t9\tblue hat\n4\tGold\n", "shop"));
    ASSERT_EQ(RefShop::cacheMap.size(), 2u);
    const RefShop& hat = RefShop::cacheMap.at(3);
    EXPECT_EQ(hat.UnLockType, UnLockType::Task);
    EXPECT_EQ(hat.Param, 9);
    EXPECT_EQ(hat.Desc, "blue hat");
    EXPECT_EQ(RefShop::cacheMap.at(4).Param, 0);
}

TEST_F(RefDataMgrTest, AMissingTableLogsAndLeavesTheCacheEmpty) {
    RefDataMgr::Instance().LoadRef<RefTask>();
    EXPECT_TRUE(Logged("LoadTable:<task> start ..."));
    EXPECT_TRUE(Logged("Failed Load_RefData from refdata/task"));
    EXPECT_TRUE(RefTask::cacheMap.empty());
    // The table counts as loaded even though reading it failed.
    EXPECT_EQ(RefDataMgr::Instance().loadedCount, 1);
}

TEST_F(RefDataMgrTest, ShopItemsReadTheirPerWorldKeys) {
    // Loaded before ShopMgr starts, whose two items are checked against the saved keys below.
    RefDataMgr::Instance().InitBasic();
    store.SetInt("UnLockItemId20", 1);
    store.SetInt("UseItemID0", 2);
    ShopMgr::Instance().Init();
    const auto& items = ShopMgr::Instance().items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0].isUnLock);
    EXPECT_TRUE(items[1].isUnLock);
    EXPECT_TRUE(items[1].isUse);
    EXPECT_TRUE(items[0].isNew);
}

TEST_F(RefDataMgrTest, TheGameObjectGoingEmptiesTheLoadedTables) {
    RefDataMgr::Instance().InitBasic();
    EXPECT_FALSE(RefShop::cacheMap.empty());
    // The scene is released before the game object.
    scene.reset();
    game.reset();
    EXPECT_TRUE(RefShop::cacheMap.empty());
}

TEST(SignMgrTest, DaysSinceCountsCalendarDays) {
    std::tm today{};
    // std::tm counts years from 1900 and months from 0.
    today.tm_year = 2024 - 1900;
    today.tm_mon = 2;  // March
    today.tm_mday = 1;
    EXPECT_EQ(SignMgr::DaysSince("2/28/2024 12:00:00 AM", today), 2);  // leap year
    // The time of day is ignored: a minute before midnight is still the same day.
    EXPECT_EQ(SignMgr::DaysSince("3/1/2024 11:59:00 PM", today), 0);
    // Text that holds no date also reads as yesterday.
    EXPECT_EQ(SignMgr::DaysSince("", today), 1);
    EXPECT_EQ(SignMgr::DaysSince("garbage", today), 1);
    // Years far out of the calendar would overflow the day count: they read as yesterday.
    EXPECT_EQ(SignMgr::DaysSince("1/1/-2147483648", today), 1);
    EXPECT_EQ(SignMgr::DaysSince("1/1/2147483647", today), 1);
    EXPECT_EQ(SignMgr::DaysSince("1/1/0", today), 1);
    // A date ahead of today gives a negative count.
    EXPECT_EQ(SignMgr::DaysSince("12/31/9999", today), -2913113);  // the last day still counts
}

}  // namespace
