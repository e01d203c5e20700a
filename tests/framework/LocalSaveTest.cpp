/*
 * Checks the typed reads and writes of LocalSave, its commit at the end of each frame, and the
 * range checks on saved numbers. The store is handed over with SetStore and kept by the current
 * GameContext, so a test builds the context first. EndFrame returns whether the save is committed,
 * and takes the time either as a number or as a clock to be asked, which lets the tests move time
 * by hand.
 */
#include "framework/LocalSave.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "framework/GameContext.h"
#include "framework/GradeMgr.h"
#include "framework/RefTask.h"
#include "framework/SignMgr.h"
#include "player/CurrencyMgr.h"
#include "support/FlakyStore.h"
#include "support/FreshGame.h"

namespace {

// Members are destroyed in reverse order, so game goes before the store it points to. It is also
// built before SetUp runs, which SetStore relies on.
class LocalSaveTest : public ::testing::Test {
protected:
    void SetUp() override { LocalSave::SetStore(&store); }
    engine::MemoryStore store;
    GameContext game;  // holds the store
};

TEST_F(LocalSaveTest, BooleansAreTrueOnlyForExactlyOne) {
    struct Case {
        int stored;
        bool expected;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        store.SetInt("ENDNOW0", c.stored);
        // The default passed is true, so a false for 2 or -1 comes from the stored value and not
        // from the default.
        EXPECT_EQ(LocalSave::GetBool("ENDNOW0", true), c.expected) << "stored " << c.stored;
    }
}

TEST_F(LocalSaveTest, BooleansWriteOneAndZeroAndDefaultsApplyWhenAbsent) {
    EXPECT_TRUE(LocalSave::GetBool("ISLOCK10", true));
    EXPECT_FALSE(LocalSave::GetBool("ISLOCK10", false));
    LocalSave::SetBool("ISLOCK10", true);
    EXPECT_EQ(store.GetInt("ISLOCK10", -5), 1);
    LocalSave::SetBool("ISLOCK10", false);
    EXPECT_EQ(store.GetInt("ISLOCK10", -5), 0);
}

TEST_F(LocalSaveTest, EnumKeysUseTheEnumeratorName) {
    LocalSave::SetInt(TaskType::GameTimes, 4);
    EXPECT_EQ(store.GetInt("GameTimes", 0), 4);
    EXPECT_EQ(LocalSave::GetInt(TaskType::GameTimes, 0), 4);
    // Nothing was written under this name, so the default of 3 comes back.
    EXPECT_EQ(LocalSave::GetInt(TaskType::ReliveTimes, 3), 3);
}

TEST_F(LocalSaveTest, AValueOfAnotherTypeReadsAsTheDefault) {
    store.SetString("Gold0", "lots");
    EXPECT_EQ(LocalSave::GetInt("Gold0", 50), 50);
}

using testing_support::FlakyStore;

// A frame pays for the clock only when a retry needs the time: never while saving works, at
// most once when a commit fails or waits.
TEST(LocalSaveCommitTest, TheClockIsReadOnlyWhenAFailedCommitNeedsTheTime) {
    FlakyStore store;
    GameContext game;
    LocalSave::SetStore(&store);
    int reads = 0;
    double now = 0.0;
    const std::function<double()> clock = [&] {
        ++reads;
        return now;
    };
    EXPECT_TRUE(LocalSave::EndFrame(clock));
    EXPECT_EQ(reads, 0) << "a healthy commit";
    store.failing = true;
    EXPECT_FALSE(LocalSave::EndFrame(clock));
    EXPECT_EQ(reads, 1) << "the failure sets the next try";
    // The failure at 0.0 set the next try for 1.0, so at 0.5 the clock is read but the commit is
    // not tried.
    now = 0.5;
    EXPECT_FALSE(LocalSave::EndFrame(clock));
    EXPECT_EQ(reads, 2) << "waiting for the next try";
    store.failing = false;
    now = 1.0;
    EXPECT_TRUE(LocalSave::EndFrame(clock));
    EXPECT_EQ(reads, 3) << "the retry, once";
    EXPECT_TRUE(LocalSave::EndFrame(clock));
    EXPECT_EQ(reads, 3);
}

TEST(LocalSaveCommitTest, AFailingCommitIsRetriedAfterPausesThatDoubleUpToTheirLimit) {
    FlakyStore store;
    GameContext game;
    LocalSave::SetStore(&store);
    store.failing = true;
    EXPECT_FALSE(LocalSave::EndFrame(0.0));
    EXPECT_TRUE(LocalSave::SaveFailing());
    // Tries at 0, 1, 3, 7, 15, 31, 47: one second at first, doubling, at most sixteen.
    std::vector<double> tries;
    // Steps of 0.25 are exact in binary, so the recorded times can be compared for equality. The
    // pauses run 1, 2, 4, 8, 16 and 16 seconds, which gives 1, 3, 7, 15, 31 and 47.
    for (double t = 0.0; t < 50.0; t += 0.25) {
        const int before = store.commits;
        LocalSave::EndFrame(t);
        if (store.commits != before) tries.push_back(t);
    }
    EXPECT_EQ(tries, (std::vector<double>{1, 3, 7, 15, 31, 47}));
    store.failing = false;
    // The last failed try was at 47, so the next is due at 63 even though the store has recovered
    // by now.
    EXPECT_FALSE(LocalSave::EndFrame(48.0)) << "still waiting for the next try";
    EXPECT_TRUE(LocalSave::EndFrame(63.0));
    EXPECT_FALSE(LocalSave::SaveFailing());
    // Saving works again: every frame commits, and the next failure starts with a short pause.
    EXPECT_TRUE(LocalSave::EndFrame(63.02));
    store.failing = true;
    EXPECT_FALSE(LocalSave::EndFrame(64.0));
    const int before = store.commits;
    EXPECT_FALSE(LocalSave::EndFrame(64.9));
    EXPECT_FALSE(LocalSave::EndFrame(65.0));
    // Only the call at 65.0 reached the store. The pause after the failure at 64.0 is one second
    // again, not the sixteen reached before.
    EXPECT_EQ(store.commits, before + 1);
}

// Saved numbers that feed arithmetic, as a hand-edited or damaged save may hold them.
using SavedNumbersTest = FreshGame;

// The grade shows why the limit must come first: 30000000 * 100 + 100 is 3000000100, more than a
// 32-bit int holds. Negative values are raised to 0.
TEST_F(SavedNumbersTest, AreKeptInRangeBeforeAnyArithmetic) {
    store.SetInt("Grade0", 30000000);
    store.SetInt("SignInDay", -4);
    store.SetInt("Gold0", -100);
    GradeMgr::Instance().Init();
    SignMgr::Instance().Init();
    CurrencyMgr::Instance().Init();
    EXPECT_EQ(GradeMgr::Instance().CurGrade, GradeMgr::MaxGrade);
    EXPECT_EQ(GradeMgr::Instance().MaxExp, GradeMgr::MaxGrade * 100 + 100);
    EXPECT_EQ(SignMgr::Instance().SignDay, 0);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    // The key is looked for with its quotes, so the log must name each corrected key.
    for (const char* key : {"\"Grade0\"", "\"SignInDay\"", "\"Gold0\""})
        EXPECT_TRUE(engine::Log::Ring().Contains(key)) << key;
}

// No GameContext is built here either, so these calls must cope with having neither a context nor
// a store.
TEST(LocalSaveWithoutStoreTest, ReadsGiveDefaultsAndWritesAreDropped) {
    LocalSave::SetStore(nullptr);
    LocalSave::SetInt("Gold0", 9);
    EXPECT_EQ(LocalSave::GetInt("Gold0", 50), 50);
    EXPECT_FALSE(LocalSave::HasKey("Gold0"));
}

}  // namespace
