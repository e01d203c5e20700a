/*
 * Covers how the world index saved under LEVEL is read by Init, turned into a money rate, used to
 * pick per-world keys, and written back by the setter. Tests that load a save seed the fixture's
 * store first, because Init is what reads it.
 */
#include "framework/LevelMgr.h"

#include <gtest/gtest.h>

#include "framework/GradeMgr.h"
#include "framework/ManagerManifest.h"
#include "support/FreshGame.h"

namespace {

using LevelMgrTest = FreshGame;

TEST_F(LevelMgrTest, TheSavedWorldSelectsThePerWorldKeys) {
    store.SetInt("LEVEL", 1);
    store.SetInt("Grade0", 4);
    store.SetInt("Grade1", 2);
    ManagerManifest::InitOnly({"LevelMgr", "GradeMgr"});
    EXPECT_EQ(LevelMgr::Instance().level(), 1);
    EXPECT_EQ(LevelMgr::Instance().MoneyRate(), 2);
    EXPECT_EQ(GradeMgr::Instance().CurGrade, 2);
    // Grade 2 gives 2 * 100 + 100 = 300, so this also shows that Grade1 was read and not Grade0.
    EXPECT_EQ(GradeMgr::Instance().MaxExp, 300);
    EXPECT_EQ(store.GetInt("Grade0", 0), 4);
}

TEST_F(LevelMgrTest, AFreshInstallIsWorldZero) {
    LevelMgr::Instance().Init();
    EXPECT_EQ(LevelMgr::Instance().level(), 0);
    EXPECT_EQ(LevelMgr::Instance().MoneyRate(), 1);
    EXPECT_FALSE(LevelMgr::Instance().isDestory);
}

TEST_F(LevelMgrTest, SettingTheLevelSavesIt) {
    LevelMgr::Instance().level(1);
    EXPECT_EQ(store.GetInt("LEVEL", -1), 1);
    EXPECT_EQ(LevelMgr::Instance().MoneyRate(), 2);
}

TEST_F(LevelMgrTest, ASavedWorldThatDoesNotExistFallsBackToWorldZero) {
    // 2 is the first index past the worlds accepted here, and -1 the first below them.
    for (int saved : {2, 7, -1}) {
        store.SetInt("LEVEL", saved);
        LevelMgr::Instance().Init();
        EXPECT_EQ(LevelMgr::Instance().level(), 0) << saved;
    }
}

}  // namespace
