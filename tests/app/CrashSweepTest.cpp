// Kills the game at every write it makes to its save while it plays a purchase scenario, then
// checks each save left behind: it opens as it is (nothing kept aside), it holds exactly what
// the save held after some whole frame of the undisturbed run, and it keeps the scenario's
// books: the gold at the start equals the gold left plus every price paid.
//
// A new scenario (a factory line, a market shelf) is one more CrashScenario row: its script in
// tests/data/scripts, the saved integers it starts from, and its books.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqliteStatement.h"
#include "engine/store/SqliteStore.h"
#include "support/CocoaloopRun.h"
#include "support/TempFolder.h"

namespace app {
namespace {

using testing_support::ProgramRun;
using testing_support::TempFolder;

/// A save's table: key -> "type|value as SQLite quotes it".
using Table = std::map<std::string, std::string>;

/// The saved table of `file`, or an empty optional with `problem` set when the game would not
/// take the file as it is.
std::optional<Table> OpenedTable(const std::filesystem::path& file, std::string& problem) {
    {
        engine::SqliteStoreOpening opening = engine::SqliteStore::Open(file);
        if (!opening.store || !opening.keptAside.empty()) {
            problem = opening.store ? "the save was kept aside as damaged" : opening.error;
            return std::nullopt;
        }
    }
    // A kill never leaves a journal that is not the file's own.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().rfind(file.filename().string() + ".corrupt-", 0) == 0) {
            problem = "the journal was kept aside as not the save's own";
            return std::nullopt;
        }
    Table table;
    engine::SqliteDatabase db(file, engine::SqliteDatabase::Access::ReadOnly);
    engine::SqliteStatement rows(db, "SELECT key, type || '|' || quote(value) FROM entries");
    while (rows.Step()) table[rows.ColumnText(0)] = rows.ColumnText(1);
    return table;
}

/// A saved integer of `table`, or `fallback` when the key is absent.
int Int(const Table& table, const std::string& key, int fallback) {
    const auto it = table.find(key);
    if (it == table.end() || it->second.rfind("1|", 0) != 0) return fallback;
    return std::atoi(it->second.c_str() + 2);
}

std::string Describe(const Table& table) {
    std::string text;
    for (const auto& [key, value] : table) text += fmt::format("{}={} ", key, value);
    return text;
}

struct CrashScenario {
    const char* name;
    const char* script;                                  ///< in tests/data/scripts
    std::vector<std::pair<std::string, int>> startInts;  ///< the save the scenario starts from
    /// "" when `table` keeps the scenario's books, else what is wrong.
    std::string (*books)(const Table& table);
    /// Whether `table` shows the scenario played to its end (checked on the undisturbed run).
    bool (*completed)(const Table& table);
    friend void PrintTo(const CrashScenario& s, std::ostream* os) { *os << s.name; }
};

// Garden of world 0: tree n costs 5, then 50 × n; the garden opens one farmer slot for each of
// the first four trees.
constexpr int GardenStartGold = 1000;
int TreePrice(int n) {
    return n == 0 ? 5 : 50 * n;
}
std::string GardenBooks(const Table& t) {
    const int gold = Int(t, "Gold0", 50), level = Int(t, "GARDENLV0", 0);
    const int owed = Int(t, "LOCKMONEY0", 5), slots = Int(t, "EMPLOYOBJ0", 0);
    if (level < 0 || level > 6) return fmt::format("garden level {}", level);
    int paid = 0;
    for (int n = 0; n < level; ++n) paid += TreePrice(n);
    if (level < 6) paid += TreePrice(level) - owed;
    if (gold + paid != GardenStartGold)
        return fmt::format("gold {} + paid {} is not the {} at the start", gold, paid, GardenStartGold);
    if (slots != std::min(level, 4)) return fmt::format("{} farmer slots for garden level {}", slots, level);
    return {};
}
bool GardenComplete(const Table& t) {
    return Int(t, "GARDENLV0", 0) == 6;
}

// Market of world 0 with its milk shelf open and the dark shelf offered at ShelfPrice: the player
// buys it and stays where the purchase puts it; nothing goes into the shelf's first upgrade (500).
constexpr int ShelfStartGold = 1000;
constexpr int ShelfPrice = 300;
constexpr int ShelfUpgradePrice = 500;
std::string ShelfBooks(const Table& t) {
    const int gold = Int(t, "Gold0", 50), shelves = Int(t, "CHOCOLATENUM20", 0);
    const int owed = Int(t, "CHOCOLATEMONEY20", ShelfPrice), level = Int(t, "CHOCOLATELV20", -1);
    int paid = ShelfPrice;
    if (shelves < 1) {
        paid -= owed;
    } else {
        if (level != 0 || owed != ShelfUpgradePrice)
            return fmt::format("shelf level {} with {} owed after the purchase: the upgrade was paid into",
                               level, owed);
        if (Int(t, "CHOCOLATENUM30", -1) != 0) return "the next kind is not offered after the purchase";
    }
    if (gold + paid != ShelfStartGold)
        return fmt::format("gold {} + paid {} is not the {} at the start", gold, paid, ShelfStartGold);
    return {};
}
bool ShelfComplete(const Table& t) {
    return Int(t, "CHOCOLATENUM20", 0) == 1;
}
// Factory of world 0 with line 1 open: line 2 costs 1000, after which line 3's 1500 is owed;
// every open line is a porter slot.
constexpr int LineStartGold = 1500;
std::string LineBooks(const Table& t) {
    const int gold = Int(t, "Gold0", 50), level = Int(t, "FACTORYLV0", -1);
    const int owed = Int(t, "FACTORYLOCKMONEY0", 0), slots = Int(t, "LOCKPORTERNUM0", 0);
    const bool lineTwoLocked = Int(t, "ISLOCK20", 1) != 0;
    if (level != 1 && level != 2) return fmt::format("factory level {}", level);
    if (lineTwoLocked != (level == 1))
        return fmt::format("line 2 locked {} at factory level {}", lineTwoLocked, level);
    if (level == 2 && owed != 1500) return fmt::format("{} owed for line 3", owed);
    const int paid = level == 2 ? 1000 : 1000 - owed;
    if (gold + paid != LineStartGold)
        return fmt::format("gold {} + paid {} is not the {} at the start", gold, paid, LineStartGold);
    if (slots != level) return fmt::format("{} porter slots for {} open lines", slots, level);
    return {};
}
bool LineComplete(const Table& t) {
    return Int(t, "FACTORYLV0", -1) == 2;
}

const CrashScenario kScenarios[] = {
    {"SixTrees", "buy_six_trees.txt", {{"Gold0", GardenStartGold}}, GardenBooks, GardenComplete},
    {"DarkShelf",
     "buy_second_shelf.txt",
     {{"Gold0", ShelfStartGold},
      {"CHOCOLATENUM10", 1},
      {"CHOCOLATELV10", 0},
      {"CHOCOLATEMONEY10", 200},
      {"CHOCOLATENUM20", 0},
      {"CHOCOLATEMONEY20", ShelfPrice}},
     ShelfBooks,
     ShelfComplete},
    {"LineTwo",
     "buy_line_two_pad.txt",
     {{"Gold0", LineStartGold},
      {"GARDENLV0", 1},
      {"FACTORYLV0", 1},
      {"ISLOCK10", 0},
      {"FACTORYLOCKMONEY0", 1000},
      {"LOCKPORTERNUM0", 1}},
     LineBooks,
     LineComplete},
};

class CrashSweepTest : public ::testing::TestWithParam<CrashScenario> {
protected:
    std::filesystem::path SaveIn(const std::string& name) {
        std::filesystem::create_directories(folder / name);
        const auto save = folder / name / "progress.db";
        std::filesystem::copy_file(start, save);
        return save;
    }
    ProgramRun Play(const std::filesystem::path& save, std::vector<std::string> env) {
        return testing_support::RunBinary(
            COCOA_FAULTY_BINARY, folder,
            {"--headless", "--script", std::string(COCOA_TEST_DATA) + "/scripts/" + GetParam().script,
             "--save", save.string(), "--log-level", "off"},
            env);
    }

    TempFolder folder;
    std::filesystem::path start = folder / "start.db";
};

TEST_P(CrashSweepTest, EverySaveAKillLeavesOpensHoldsAWholeFrameAndKeepsTheBooks) {
    const CrashScenario& scenario = GetParam();
    {
        engine::SqliteStoreOpening opening = engine::SqliteStore::Open(start);
        ASSERT_TRUE(opening.store) << opening.error;
        for (const auto& [key, value] : scenario.startInts) opening.store->SetInt(key, value);
        ASSERT_TRUE(opening.store->Commit());
    }
    ASSERT_FALSE(std::filesystem::exists(start.string() + "-wal")) << "the start save is one file";

    // The undisturbed run: the file after each of its commits is a state a kill may leave.
    const auto reference = SaveIn("reference");
    const auto log = folder / "commits.jsonl", count = folder / "writes.txt";
    const ProgramRun run =
        Play(reference, {"COCOA_COMMIT_LOG=" + log.string(), "COCOA_WRITE_COUNT=" + count.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string problem;
    std::vector<Table> states;
    const auto first = OpenedTable(start, problem);
    ASSERT_TRUE(first) << problem;
    states.push_back(*first);
    std::ifstream commits(log);
    for (std::string line; std::getline(commits, line);) {
        const auto json = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(json.is_object()) << line;
        states.push_back(json.get<Table>());
    }
    const auto last = OpenedTable(reference, problem);
    ASSERT_TRUE(last) << problem;
    states.push_back(*last);
    ASSERT_TRUE(scenario.completed(*last)) << "the scenario did not play out: " << Describe(*last);
    for (const Table& state : states) ASSERT_EQ(scenario.books(state), "") << Describe(state);
    const long writes = std::atol(testing_support::ReadFile(count).c_str());
    ASSERT_GT(writes, 0);

    // Killed just before each write in turn.
    std::vector<std::string> inconsistent;
    for (long n = 1; n <= writes; ++n) {
        const auto save = SaveIn(fmt::format("kill{}", n));
        const ProgramRun killed = Play(save, {fmt::format("COCOA_KILL_AT_WRITE={}", n)});
        if (killed.exitCode != 128 + SIGKILL) {
            inconsistent.push_back(
                fmt::format("write {}: the run was not killed (exit {})", n, killed.exitCode));
            continue;
        }
        const auto table = OpenedTable(save, problem);
        if (!table) {
            inconsistent.push_back(fmt::format("write {}: {}", n, problem));
            continue;
        }
        if (std::find(states.begin(), states.end(), *table) == states.end())
            inconsistent.push_back(fmt::format("write {}: no whole frame left {}", n, Describe(*table)));
        else if (const std::string wrong = scenario.books(*table); !wrong.empty())
            inconsistent.push_back(fmt::format("write {}: {}", n, wrong));
        std::filesystem::remove_all(save.parent_path());
    }
    EXPECT_EQ(inconsistent.size(), 0u) << "of " << writes << " write boundaries:\n"
                                       << fmt::format("{}", fmt::join(inconsistent, "\n"));
    RecordProperty("WriteBoundaries", std::to_string(writes));
}

TEST(FullDiskTest, TheHudSaysProgressCannotBeSavedThePlayGoesOnAndTheRunEndsWithCodeOne) {
    TempFolder folder;
    const auto save = folder / "progress.db";
    {
        engine::SqliteStoreOpening opening = engine::SqliteStore::Open(save);
        ASSERT_TRUE(opening.store) << opening.error;
        opening.store->SetInt("Gold0", 50);
    }
    // Every write fails from the first on: the mark of the opened save, then each commit.
    const ProgramRun run = testing_support::RunBinary(
        COCOA_FAULTY_BINARY, folder,
        {"--headless", "--script", std::string(COCOA_TEST_DATA) + "/scripts/buy_first_tree.txt", "--save",
         save.string(), "--dump-ui", (folder / "ui.json").string()},
        {"COCOA_DISK_FULL_AT_WRITE=1"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("progress cannot be saved to " + save.string()), std::string::npos) << run.err;
    const auto ui = testing_support::ReadJson(folder / "ui.json");
    const auto label = testing_support::DumpEntry(ui, "UIRoot/systemCanvas/SaveNotice/Panel/label");
    ASSERT_TRUE(label) << "no notice on screen";
    EXPECT_TRUE(label->value("active", false));
    EXPECT_EQ(label->value("text", ""), "progress cannot be saved");
    // The purchase was made in play, and the save still holds the start.
    const auto gold =
        testing_support::DumpEntry(ui, "UIRoot/normalCanvas/Win_BattleWindow/SourceRoot/gold/num");
    ASSERT_TRUE(gold);
    EXPECT_EQ(gold->value("text", ""), "45");
    std::string problem;
    const auto table = OpenedTable(save, problem);
    ASSERT_TRUE(table) << problem;
    EXPECT_EQ(Int(*table, "Gold0", -1), 50);
    EXPECT_EQ(Int(*table, "GARDENLV0", 0), 0);
}

// A disk played with 100 KB free for the save: the bot plays 20 game minutes and every change
// is saved as it goes, with the same saved table at the end as a run with room to spare.
TEST(FullDiskTest, WithAHundredKilobytesFreeTwentyGameMinutesOfPlayAreSavedToTheEnd) {
    constexpr int FreeBytes = 100 * 1024;
    const auto play = [](const TempFolder& folder, const std::vector<std::string>& env) {
        return testing_support::RunBinary(COCOA_FAULTY_BINARY, folder,
                                          {"--headless", "--autoplay", "--seconds", "1200", "--seed", "3",
                                           "--save", (folder / "progress.db").string()},
                                          env);
    };
    TempFolder roomy, tight;
    ProgramRun reference;
    std::thread roomyRun([&] { reference = play(roomy, {}); });
    const ProgramRun run = play(tight, {fmt::format("COCOA_FREE_BYTES={}", FreeBytes),
                                        "COCOA_LEAST_FREE=" + (tight / "least.txt").string()});
    roomyRun.join();

    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("cannot save"), std::string::npos) << "a commit failed:\n" << run.err;
    std::string problem;
    const auto expected = OpenedTable(roomy / "progress.db", problem);
    ASSERT_TRUE(expected) << problem;
    const auto saved = OpenedTable(tight / "progress.db", problem);
    ASSERT_TRUE(saved) << problem;
    EXPECT_GT(Int(*saved, "GARDENLV0", 0), 3) << "the bot made little progress: no test";
    EXPECT_TRUE(*saved == *expected) << "saved:\n"
                                     << Describe(*saved) << "\nexpected:\n"
                                     << Describe(*expected);
    const long least = std::atol(testing_support::ReadFile(tight / "least.txt").c_str());
    RecordProperty("LeastFreeBytes", static_cast<int>(least));
    std::printf("with %d bytes free, the save's files took at most %ld bytes\n", FreeBytes,
                FreeBytes - least);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, CrashSweepTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
