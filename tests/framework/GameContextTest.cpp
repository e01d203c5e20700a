/*
 * Checks how a GameContext creates, finds and destroys the managers listed in a manifest. The two
 * small managers write to a shared log as they come and go, which makes the order visible, and
 * each reaches its peers through Instance, which answers for the current context. Contexts nest
 * like scopes, so the blocks in the tests decide when one ends.
 */
#include "framework/GameContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Singleton.h"

namespace {

// Shared by the tests in this process, so a test that compares it must clear it first.
std::vector<std::string> g_log;

struct CounterMgr : Singleton<CounterMgr> {
    int value = 7;
    CounterMgr() { g_log.push_back("made CounterMgr"); }
    ~CounterMgr() override { g_log.push_back("gone CounterMgr"); }
};

struct OtherMgr : Singleton<OtherMgr> {
    // Made after CounterMgr and gone before it: both ways it still finds it.
    OtherMgr() { g_log.push_back("made OtherMgr, counter " + std::to_string(CounterMgr::Instance().value)); }
    // The destructor asks for its own instance as well: the expected log has no ", sees itself",
    // so a manager being destroyed is already out of reach while the earlier one still answers.
    ~OtherMgr() override {
        g_log.push_back("gone OtherMgr, counter " + std::to_string(CounterMgr::Instance().value) +
                        (OtherMgr::HasInstance() ? ", sees itself" : ""));
    }
};

// The middle entry has no type and so makes no manager: three entries give a Count of 2.
constexpr ManagerEntry kBoth[] = {
    {.name = "CounterMgr", .type = CounterMgr::Type},
    {.name = "Hooks only"},
    {.name = "OtherMgr", .type = OtherMgr::Type},
};
constexpr ManagerEntry kCounterOnly[] = {{.name = "CounterMgr", .type = CounterMgr::Type}};

TEST(GameContextTest, MakesManagersInManifestOrderAndDestroysThemInReverse) {
    g_log.clear();
    {
        // The inner block ends the context before the log is compared, so the "gone" lines are in
        // it.
        GameContext game(kBoth);
        EXPECT_EQ(GameContext::Current(), &game);
        EXPECT_EQ(game.Count(), 2u);
    }
    EXPECT_EQ(g_log, (std::vector<std::string>{"made CounterMgr", "made OtherMgr, counter 7",
                                               "gone OtherMgr, counter 7", "gone CounterMgr"}));
    EXPECT_EQ(GameContext::Current(), nullptr);
    EXPECT_FALSE(CounterMgr::HasInstance());
}

TEST(GameContextTest, InstanceIsTheCurrentObjectsManagerAndANewObjectStartsFresh) {
    {
        GameContext game(kBoth);
        CounterMgr::Instance().value = 9;
        EXPECT_EQ(CounterMgr::Instance().value, 9);
        EXPECT_EQ(&CounterMgr::Instance(), &CounterMgr::Instance());
    }
    GameContext fresh(kBoth);
    // Back to the initial 7, not the 9 written above: the value went with the manager that held
    // it.
    EXPECT_EQ(CounterMgr::Instance().value, 7);
}

TEST(GameContextTest, AnObjectBuiltInsideAnotherStandsInForItUntilItGoes) {
    GameContext outer(kBoth);
    CounterMgr::Instance().value = 1;
    {
        GameContext inner(kCounterOnly);
        EXPECT_EQ(GameContext::Current(), &inner);
        EXPECT_EQ(CounterMgr::Instance().value, 7);
        // The outer object's managers do not answer for the inner one.
        EXPECT_FALSE(OtherMgr::HasInstance());
    }
    EXPECT_EQ(GameContext::Current(), &outer);
    EXPECT_EQ(CounterMgr::Instance().value, 1);
    EXPECT_TRUE(OtherMgr::HasInstance());
}

// Each statement runs in a child process, and the pattern is matched against its error output. The
// first case has no context at all; the second has one whose manifest leaves OtherMgr out.
TEST(GameContextDeathTest, InstanceStopsTheProgramWithoutAGameObjectOrItsManager) {
    EXPECT_DEATH(CounterMgr::Instance(), "CounterMgr.*no game object is built");
    EXPECT_DEATH(
        {
            GameContext game(kCounterOnly);
            OtherMgr::Instance();
        },
        "OtherMgr.*has no such manager");
}

}  // namespace
