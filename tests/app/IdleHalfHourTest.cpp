// Half an hour of game time of the whole business at its peak (every lot open, every worker
// hired) with no input at all. Prints the curve minute by minute. Long: run by
// `make idle-half-hour` (COCOA_LONG_RUNS=1), not part of `make test`.
//
// - The real program on a seeded save: the gold per game minute from its trace, the falls
//   asleep from its log, and no warning in the log.
// - In process, with the one-in-nine sleep of farmers and porters as the game has it, and again
//   with nobody ever falling asleep: what every part of the chain holds minute by minute, so a
//   stall other than sleep shows up as a flat stretch with workers awake.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/store/SqliteStore.h"
#include "factory/DisplayControl.h"
#include "factory/Factory0Control.h"
#include "factory/FactoryMgr.h"
#include "factory/PorterControl.h"
#include "garden/FarmerControl.h"
#include "market/CustomerMgr.h"
#include "market/DisplayGoodsControl.h"
#include "market/DisplayGoodsRoot.h"
#include "player/CurrencyMgr.h"
#include "player/SleepyWorker.h"
#include "support/BusyMarketSave.h"
#include "support/CocoaloopRun.h"
#include "support/TempFolder.h"
#include "support/WholeGame.h"

namespace {

using testing_support::ProgramRun;
using testing_support::TempFolder;

constexpr int Minutes = 30;
constexpr int StartGold = 1000;

bool LongRuns() {
    return std::getenv("COCOA_LONG_RUNS") != nullptr;
}

/// The seed of the game's random numbers: COCOA_IDLE_SEED, 1 by default.
int Seed() {
    const char* seed = std::getenv("COCOA_IDLE_SEED");
    return seed ? std::atoi(seed) : 1;
}

/// Every behaviour of type T below `n`.
template <typename T>
void Collect(engine::Node& n, std::vector<T*>& out) {
    if (auto* b = n.GetComponent<T>()) out.push_back(b);
    for (const auto& c : n.Children()) Collect(*c, out);
}

/// What the business holds at the end of one game minute.
struct MinuteRow {
    int gold = 0;
    int farmersAsleep = 0, farmers = 0;
    int portersAsleep = 0, porters = 0;
    int portersCarrying = 0;  ///< items on the porters' backs
    int grinder = 0;          ///< cocoa in the grinder's store
    int tables = 0;           ///< chocolate on the lines' output tables
    int shelves = 0;          ///< chocolate on the market shelves
    int customers = 0;
};

class IdleHalfHourTest : public WholeGame {
protected:
    void TearDown() override {
        SleepyWorker::neverSleeps = false;
        WholeGame::TearDown();
    }

    MinuteRow Look() {
        MinuteRow row;
        row.gold = CurrencyMgr::Instance().Gold();
        std::vector<FarmerControl*> farmers;
        std::vector<PorterControl*> porters;
        std::vector<DisplayControl*> tables;
        std::vector<DisplayGoodsControl*> shelves;
        Collect(scene->Root(), farmers);
        Collect(scene->Root(), porters);
        Collect(scene->Root(), tables);
        Collect(scene->Root(), shelves);
        row.farmers = static_cast<int>(farmers.size());
        for (const FarmerControl* f : farmers) row.farmersAsleep += f->IsAsleep() ? 1 : 0;
        row.porters = static_cast<int>(porters.size());
        for (const PorterControl* p : porters) {
            row.portersAsleep += p->IsAsleep() ? 1 : 0;
            row.portersCarrying += p->nowNum;
        }
        for (const DisplayControl* t : tables) row.tables += t->nowNum;
        for (const DisplayGoodsControl* s : shelves)
            if (const DisplayGoodsRoot* root = s->nowdisplayGoodsRoot.Get()) row.shelves += root->nowNum;
        if (Factory0Control* hall = FactoryMgr::Instance().factory0Control.Get())
            row.grinder = hall->cocoaNum();
        row.customers = CustomerMgr::Instance().LiveCount();
        return row;
    }

    /// Boots the grown business and lets it run alone for `Minutes`; prints a line per minute.
    std::vector<MinuteRow> RunAlone(const char* title) {
        engine::Random::Seed(static_cast<uint64_t>(Seed()));
        SeedGrownBusiness(store, StartGold);
        Boot();
        std::vector<MinuteRow> rows{Look()};
        std::printf(
            "%s (seed %d)\n minute   gold  earned  farmers asleep  porters asleep  carried  grinder  tables  "
            "shelves  customers\n",
            title, Seed());
        for (int minute = 1; minute <= Minutes; ++minute) {
            StepFrames(60 * 60);
            const MinuteRow r = Look();
            std::printf(" %6d %6d %7d %9d/%d %13d/%d %8d %8d %7d %8d %10d\n", minute, r.gold,
                        r.gold - rows.back().gold, r.farmersAsleep, r.farmers, r.portersAsleep, r.porters,
                        r.portersCarrying, r.grinder, r.tables, r.shelves, r.customers);
            rows.push_back(r);
        }
        std::fflush(stdout);
        return rows;
    }
};

/// "gold rose in N of M minutes; the last rise in minute L" for the curve `gold` (index = minute).
std::string Verdict(const std::vector<int>& gold) {
    int rises = 0, last = 0;
    for (size_t m = 1; m < gold.size(); ++m)
        if (gold[m] > gold[m - 1]) ++rises, last = static_cast<int>(m);
    return "gold rose in " + std::to_string(rises) + " of " + std::to_string(gold.size() - 1) +
           " minutes; the last rise in minute " + std::to_string(last);
}

std::vector<int> Gold(const std::vector<MinuteRow>& rows) {
    std::vector<int> gold;
    for (const MinuteRow& r : rows) gold.push_back(r.gold);
    return gold;
}

TEST_F(IdleHalfHourTest, WithNobodyFallingAsleepTheGoldRisesEveryMinuteAndTheLogHoldsNoWarning) {
    if (!LongRuns()) GTEST_SKIP() << "set COCOA_LONG_RUNS=1 (make idle-half-hour)";
    SleepyWorker::neverSleeps = true;
    const std::vector<MinuteRow> rows = RunAlone("in process, nobody falls asleep:");
    std::printf(" %s\n", Verdict(Gold(rows)).c_str());
    // The first minute fills the shelves; customers pay from the second on.
    for (size_t m = 2; m < rows.size(); ++m) EXPECT_GT(rows[m].gold, rows[m - 1].gold) << "minute " << m;
    EXPECT_EQ(Complaints(), "");
}

TEST_F(IdleHalfHourTest, AsTheGameHasItOnlySleepStopsTheBusinessAndTheLogHoldsNoWarning) {
    if (!LongRuns()) GTEST_SKIP() << "set COCOA_LONG_RUNS=1 (make idle-half-hour)";
    const std::vector<MinuteRow> rows = RunAlone("in process, one chance in nine to fall asleep:");
    std::printf(" %s\n", Verdict(Gold(rows)).c_str());
    for (size_t m = 2; m < rows.size(); ++m) {
        const MinuteRow& before = rows[m - 1];
        EXPECT_GE(rows[m].gold, before.gold) << "minute " << m;
        // With at least half of each kind awake the chain still runs from tree to counter.
        if (2 * before.farmersAsleep <= before.farmers && 2 * before.portersAsleep <= before.porters) {
            EXPECT_GT(rows[m].gold, before.gold) << "minute " << m << ", most workers awake";
        }
    }
    // A business that has stopped for good has every farmer asleep: nothing else stalls it.
    const size_t n = rows.size();
    if (rows[n - 1].gold == rows[n - 2].gold) {
        EXPECT_EQ(rows[n - 1].farmersAsleep, rows[n - 1].farmers);
    }
    EXPECT_EQ(Complaints(), "");
}

TEST(IdleHalfHourProgramTest, TheRealProgramLeftAloneForHalfAnHourLogsNoWarning) {
    if (!LongRuns()) GTEST_SKIP() << "set COCOA_LONG_RUNS=1 (make idle-half-hour)";
    TempFolder folder;
    const std::string save = (folder / "progress.db").string();
    {
        engine::SqliteStoreOpening opening = engine::SqliteStore::Open(save);
        ASSERT_TRUE(opening.store) << opening.error;
        SeedGrownBusiness(*opening.store, StartGold);
    }
    const std::string trace = (folder / "trace.jsonl").string();
    const ProgramRun run = testing_support::RunProgram(
        folder, {"--headless", "--seconds", std::to_string(Minutes * 60), "--seed", std::to_string(Seed()),
                 "--save", save, "--trace", trace});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::printf("the real program (seed %d):\n minute   gold  earned\n", Seed());
    std::istringstream lines(testing_support::ReadFile(trace));
    int minutes = 0;
    std::vector<int> gold{StartGold};
    for (std::string line; std::getline(lines, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object() || j.value("type", "") != "minute") continue;
        ++minutes;
        gold.push_back(j.value("gold", 0));
        std::printf(" %6d %6d %7lld\n", j.value("minute", 0), j.value("gold", 0), j.value("earned", 0LL));
    }
    EXPECT_EQ(minutes, Minutes);
    std::printf(" %s\n", Verdict(gold).c_str());

    int asleep = 0, woken = 0;
    std::string complaints;
    std::istringstream log(run.err);
    for (std::string line; std::getline(log, line);) {
        if (line.find("fell asleep") != std::string::npos) ++asleep;
        if (line.find("woke up") != std::string::npos) ++woken;
        if (line.find("] [warning]") != std::string::npos || line.find("] [error]") != std::string::npos ||
            line.find("] [critical]") != std::string::npos)
            complaints += line + "\n";
    }
    std::printf(" fell asleep %d times, woken %d times\n", asleep, woken);
    std::fflush(stdout);
    EXPECT_EQ(complaints, "");
}

}  // namespace
