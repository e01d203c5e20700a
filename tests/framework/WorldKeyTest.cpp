/*
 * Checks how save keys are built: a stem, any numbers and the world number are joined without
 * separators, with the world either passed in or taken from the level manager.
 */
#include "framework/WorldKey.h"

#include <gtest/gtest.h>

#include "support/FreshGame.h"

namespace {

using WorldKeyTest = FreshGame;

TEST_F(WorldKeyTest, AKeyIsTheStemThenEachNumberThenTheWorld) {
    EXPECT_EQ(WorldKey::In(0, "FARMEREMPLOYLV", 1), "FARMEREMPLOYLV10");
    EXPECT_EQ(WorldKey::In(1, "Gold"), "Gold1");
    EXPECT_EQ(WorldKey::In(1, "SHELF", 3, 12), "SHELF3121");
}

TEST_F(WorldKeyTest, TheCurrentWorldIsTheSavedOne) {
    EXPECT_EQ(WorldKey::Of("Gold"), "Gold0");
    LevelMgr::Instance().level(1);
    EXPECT_EQ(WorldKey::Of("Gold"), "Gold1");
    EXPECT_EQ(WorldKey::Of("NewItemId", 7), "NewItemId71");
}

}  // namespace
