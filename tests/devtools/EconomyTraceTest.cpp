// The trace of a run (--trace): what the economy report is drawn from.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "support/CocoaloopRun.h"
#include "support/TempFolder.h"

namespace devtools {
namespace {

using testing_support::ProgramRun;
using testing_support::ReadFile;
using testing_support::TempFolder;

TEST(EconomyTraceTest, ATreeBoughtInTheFirstMinuteIsOnePurchaseByEventAndByPadAndTheMinutesCountTheSpending) {
    TempFolder folder;
    const std::string trace = (folder / "trace.jsonl").string();
    // 125 game seconds pass the minute marks at 60 and 120 and stop short of 180, so the run
    // yields two minute lines.
    const ProgramRun run = testing_support::RunProgram(
        folder, {"--headless", "--script", testing_support::ScriptFile("buy_first_tree.txt"), "--seconds",
                 "125", "--save", (folder / "progress.db").string(), "--trace", trace});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::vector<nlohmann::json> lines;
    std::istringstream text(ReadFile(trace));
    for (std::string line; std::getline(text, line);) {
        // With exceptions off, a malformed line comes back as a discarded value, so the check
        // below can fail with the line's text instead of a throw.
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
        ASSERT_FALSE(lines.back().is_discarded()) << line;
    }
    // One start, two purchase and two minute lines. This has to stop the test on a mismatch, since
    // the code below indexes up to lines[4].
    ASSERT_EQ(lines.size(), 5u) << ReadFile(trace);
    EXPECT_EQ(lines[0]["type"], "start");
    EXPECT_EQ(lines[0]["gold"], 50);
    // The game's own event, then the pad seen gone at the next look (within a game second).
    EXPECT_EQ(lines[1]["type"], "purchase");
    EXPECT_EQ(lines[1]["event"], "CocoaTreeUnlock0");
    EXPECT_EQ(lines[1]["props"]["CocoaTreeGrade"], 1);
    // The 50 gold at the start less the price of 5.
    EXPECT_EQ(lines[1]["gold"], 45);
    EXPECT_EQ(lines[2]["type"], "purchase");
    EXPECT_EQ(lines[2]["price"], 5);
    EXPECT_NE(lines[2]["pad"].get<std::string>().find("cocoaBase"), std::string::npos);
    // The small margin absorbs rounding when two times held as doubles are subtracted.
    EXPECT_LE(lines[2]["t"].get<double>() - lines[1]["t"].get<double>(), 1.0 + 1e-6);
    for (int minute : {1, 2}) {
        // The minute lines follow the start and both purchases: minute 1 is lines[3], minute 2 is
        // lines[4].
        const nlohmann::json& m = lines[static_cast<size_t>(minute + 2)];
        SCOPED_TRACE(minute);
        EXPECT_EQ(m["type"], "minute");
        EXPECT_EQ(m["minute"], minute);
        EXPECT_DOUBLE_EQ(m["t"].get<double>(), 60.0 * minute);
        // One purchase gives two lines in the trace, yet its 5 gold must be counted once, and only
        // in the first minute.
        EXPECT_EQ(m["spent"], minute == 1 ? 5 : 0);
        EXPECT_EQ(m["earned"], 0);
        EXPECT_EQ(m["gold"], 45);
    }
}

TEST(EconomyTraceTest, ATraceThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    TempFolder folder;
    // The trace's parent folder is never created, so opening the file for writing fails.
    const ProgramRun run = testing_support::RunProgram(
        folder, {"--headless", "--frames", "5", "--save", (folder / "progress.db").string(), "--trace",
                 (folder / "no such folder" / "trace.jsonl").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("cocoaloop: trace "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("cannot be written"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace devtools
