/*
 * Checks which hooks of a manager table run, and in what order, for start-up, teardown, a world
 * build, the frame updates and a partial start. Before each test a small table of fake managers is
 * installed, and each fake hook adds its own label to one shared list. A test then makes its calls
 * and compares the whole list, so an extra or missing call fails just as a wrong order does. The
 * last test reads the game's own table instead and pins its names in sequence.
 */
#include "framework/ManagerManifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameManifest.h"
#include "framework/GameContext.h"
#include "support/FreshGame.h"

namespace {

std::vector<std::string> g_calls;

// The label is a template argument so that each one gives a separate plain function, which a
// constexpr table can hold. Such an argument must have static storage, so the labels are named
// arrays and not string literals.
template <const char* What>
void Note() {
    g_calls.push_back(What);
}

constexpr char kPoolInit[] = "pool.Init", kPoolClear[] = "pool.Clear";
constexpr char kAInit[] = "a.Init", kAClear[] = "a.Clear", kAUpdate[] = "a.Update", kAStart[] = "a.Start";
constexpr char kBInit[] = "b.Init", kBClear[] = "b.Clear", kBLate[] = "b.Late";
constexpr char kGoldInit[] = "gold.Init", kGoldReload[] = "gold.Reload";

// A pool built once, two per-world managers and a once-built manager with per-world values.
constexpr ManagerEntry kEntries[] = {
    {.name = "pool", .life = ManagerLife::Once, .Init = Note<kPoolInit>, .Clear = Note<kPoolClear>},
    {.name = "a",
     .life = ManagerLife::PerWorld,
     .Init = Note<kAInit>,
     .Clear = Note<kAClear>,
     .OnUpdate = Note<kAUpdate>,
     .StartBattle = Note<kAStart>},
    {.name = "b",
     .life = ManagerLife::PerWorld,
     .Init = Note<kBInit>,
     .Clear = Note<kBClear>,
     .OnLateUpdate = Note<kBLate>},
    {.name = "gold", .life = ManagerLife::Once, .Init = Note<kGoldInit>, .Reload = Note<kGoldReload>},
};

class ManagerManifestTest : public FreshGame {
protected:
    void SetUp() override {
        FreshGame::SetUp();
        ManagerManifest::Install(kEntries);
        // Cleared last, so a test sees only the calls it causes itself.
        g_calls.clear();
    }
    using Calls = std::vector<std::string>;
};

TEST_F(ManagerManifestTest, StartUpInitialisesEveryEntryInOrder) {
    ManagerManifest::InitAll();
    EXPECT_EQ(g_calls, (Calls{"pool.Init", "a.Init", "b.Init", "gold.Init"}));
}

TEST_F(ManagerManifestTest, TeardownClearsPerWorldEntriesBackwardsThenTheOnceBuiltOnes) {
    ManagerManifest::ClearWorld();
    // The entry gold has no Clear and so leaves no trace here.
    EXPECT_EQ(g_calls, (Calls{"b.Clear", "a.Clear", "pool.Clear"}));
}

TEST_F(ManagerManifestTest, AWorldBuildReloadsOnceBuiltValuesFirstThenInitsThePerWorldEntries) {
    ManagerManifest::BuildWorld();
    // Last in the table, gold still comes first because its values are reloaded before any
    // per-world Init. The entry pool is built once and has no Reload, so it is passed over.
    EXPECT_EQ(g_calls, (Calls{"gold.Reload", "a.Init", "b.Init"}));
}

TEST_F(ManagerManifestTest, FrameHooksAndStartBattleCallOnlyTheEntriesThatHaveThem) {
    ManagerManifest::OnUpdate();
    ManagerManifest::OnLateUpdate();
    ManagerManifest::StartBattle();
    EXPECT_EQ(g_calls, (Calls{"a.Update", "b.Late", "a.Start"}));
}

TEST_F(ManagerManifestTest, InitOnlyKeepsTheManifestOrderWhateverOrderTheNamesCome) {
    ManagerManifest::InitOnly({"gold", "a"});
    EXPECT_EQ(g_calls, (Calls{"a.Init", "gold.Init"}));
}

TEST_F(ManagerManifestTest, BuildWiresTheNewGameObjectBeforeAnyoneInitialisesIt) {
    // Static, because a local array without static storage could not be a template argument.
    constexpr static char kWire[] = "wire";
    ManagerManifest::Install(kEntries, Note<kWire>);
    const auto game = ManagerManifest::Build();
    EXPECT_EQ(GameContext::Current(), game.get());
    // The wiring call alone is in the list: Build runs no Init, which is left to a later InitAll.
    EXPECT_EQ(g_calls, (Calls{"wire"}));
}

TEST_F(ManagerManifestTest, TheGameStartsItsManagersInItsFixedOrder) {
    std::vector<std::string> names;
    for (const ManagerEntry& e : GameManifest::Managers()) names.emplace_back(e.name);
    EXPECT_EQ(names,
              (Calls{"Send",      "EventMgr",    "LocalAssetMgr", "RefDataMgr", "TimeMgr",   "GameStateMgr",
                     "WindowMgr", "AdNetwork",   "ObjectPool",    "LevelMgr",   "BattleMgr", "PlayerMgr",
                     "CameraMgr", "GardenMgr",   "ConveyorMgr",   "FactoryMgr", "MarketMgr", "CustomerMgr",
                     "ArrowMgr",  "GradeMgr",    "CurrencyMgr",   "ScoreMgr",   "ShopMgr",   "TaskMgr",
                     "SignMgr",   "SettingsMgr", "BattleWindow"}));
}

}  // namespace
