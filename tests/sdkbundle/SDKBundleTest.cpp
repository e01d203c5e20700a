/*
 * Sends analytics events through EventMgr and reads back the file SDKBundle writes in a temporary
 * folder. Writing begins once a test hands that folder to SetDataFolder, and Lines then parses the
 * current log. The tests cover the line format, a missing or unwritable folder, and the move of a
 * full log to a second file ending in .1. LoggedCount shows that a failure is reported once, not
 * for each event.
 */
#include "sdkbundle/SDKBundle.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "framework/EventMgr.h"
#include "support/FreshGame.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

class SDKBundleTest : public FreshGame {
protected:
    // The data folder is set on SDKBundle and not on the fixture, so it would carry over into the
    // next test unless cleared here.
    void TearDown() override {
        SDKBundle::SetDataFolder({});
        FreshGame::TearDown();
    }
    // Reads the current log only, not the one moved aside; a missing file gives an empty list.
    // Parsing does not throw: a broken line fails the test with its text and still takes its place
    // in the result, so the count stays true.
    std::vector<nlohmann::json> Lines() {
        std::vector<nlohmann::json> out;
        std::ifstream in(folder / SDKBundle::AnalyticsFileName);
        std::string line;
        while (std::getline(in, line)) {
            auto parsed = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(parsed.is_discarded()) << line;
            out.push_back(parsed);
        }
        return out;
    }
    testing_support::TempFolder folder;
};

TEST_F(SDKBundleTest, EventsAreAppendedAsOneJsonObjectPerLine) {
    SDKBundle::SetDataFolder(folder.Path());
    // 30 frames of 0.1 s put the game clock at 3.0, the time expected in the first event.
    StepFrames(30, 0.1f);
    EventMgr::Instance().SetEvent("UpGradePower0", {{"PlayerPower", 3}});
    EventMgr::Instance().SetEvent("mixed", {{"flag", true}, {"rate", 1.5}, {"name", std::string("milk")}});
    SDKBundle::OnGameStarted("1");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "UpGradePower0");
    EXPECT_EQ(lines[0]["props"], nlohmann::json({{"PlayerPower", 3}}));
    EXPECT_NEAR(lines[0]["t"].get<double>(), 3.0, 1e-3);
    EXPECT_EQ(lines[1]["props"]["flag"], true);
    EXPECT_EQ(lines[1]["props"]["rate"], 1.5);
    EXPECT_EQ(lines[1]["props"]["name"], "milk");
    EXPECT_EQ(lines[2]["event"], "game_started");
    EXPECT_EQ(lines[2]["props"]["level"], "1");

    // A later run appends to the same file.
    EventMgr::Instance().SetEvent("WorldUnLock", {{"WorldNumber", 1}});
    EXPECT_EQ(Lines().size(), 4u);
}

TEST_F(SDKBundleTest, APropertyOfAnUnknownTypeIsWrittenAsNull) {
    SDKBundle::SetDataFolder(folder.Path());
    // A type declared only here, so the writer cannot know how to convert it; the event must still
    // come out as valid JSON.
    struct Opaque {};
    EventMgr::Instance().SetEvent("odd", {{"thing", Opaque{}}});
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0]["props"]["thing"].is_null());
}

TEST_F(SDKBundleTest, WithoutAFolderNothingIsWritten) {
    // The temporary folder exists but was never passed to SetDataFolder, so the event has nowhere
    // to go.
    EventMgr::Instance().SetEvent("UnlockFarmer0", {{"No1FarmerGrade", 1}});
    EXPECT_TRUE(SDKBundle::AnalyticsFile().empty());
    EXPECT_FALSE(std::filesystem::exists(folder / SDKBundle::AnalyticsFileName));
}

TEST_F(SDKBundleTest, AnUnwritableFolderIsLoggedOnceAndTheGameGoesOn) {
    // A regular file where the folder should be.
    std::ofstream(folder / "blocked") << "x";
    SDKBundle::SetDataFolder(folder / "blocked");
    for (int i = 0; i < 3; ++i) EventMgr::Instance().SetEvent("currency", {{"OneTimeCurrency", 10}});
    EXPECT_EQ(LoggedCount("analytics: cannot write"), 1u);
}

TEST_F(SDKBundleTest, TheLogIsMovedAsideBeforeItPassesItsLimitSoTwoFilesAtMostAreKept) {
    SDKBundle::SetDataFolder(folder.Path());
    const std::filesystem::path current = folder / SDKBundle::AnalyticsFileName;
    const std::filesystem::path previous = folder / (std::string(SDKBundle::AnalyticsFileName) + ".1");
    // Lines of about 1 KB: enough of them to fill the limit two and a half times.
    const std::string padding(1000, 'p');
    // Whole-number arithmetic: a limit of 1,000,000 bytes would give 1000 * 5 / 2 = 2500 lines.
    // That fills the log twice, so the second move has to replace the file left by the first.
    const int lines = static_cast<int>(SDKBundle::MaxAnalyticsBytes / 1000 * 5 / 2);
    for (int i = 0; i < lines; ++i) EventMgr::Instance().SetEvent("filler", {{"n", i}, {"pad", padding}});
    ASSERT_TRUE(std::filesystem::exists(previous));
    EXPECT_LE(std::filesystem::file_size(current), SDKBundle::MaxAnalyticsBytes);
    EXPECT_LE(std::filesystem::file_size(previous), SDKBundle::MaxAnalyticsBytes);
    // A line is a little over 1000 bytes, so a log moved only when the next line no longer fits
    // ends less than 2000 bytes below the limit.
    EXPECT_GT(std::filesystem::file_size(previous), SDKBundle::MaxAnalyticsBytes - 2000)
        << "filled, then moved";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
    // Nothing is lost at the seam: the newest file goes on where the one before it stops.
    const auto last = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        std::string line, lastLine;
        while (std::getline(in, line)) lastLine = line;
        return nlohmann::json::parse(lastLine)["props"]["n"].get<int>();
    };
    EXPECT_EQ(last(current), lines - 1);
    // The events are numbered from 0 without gaps, so the first line of the current log must
    // follow directly on the last line of the moved one.
    EXPECT_EQ(Lines().front()["props"]["n"].get<int>(), last(previous) + 1);
    EXPECT_EQ(LoggedCount("analytics:"), 0u);
}

TEST_F(SDKBundleTest, ALogThatCannotBeMovedAsideIsStartedAnewAndSaysSoOnce) {
    // The folder made below has an entry of its own, so it is not empty and cannot simply be
    // replaced by the log.
    SDKBundle::SetDataFolder(folder.Path());
    // A folder where the previous log would go: the rename fails.
    std::filesystem::create_directories(folder / (std::string(SDKBundle::AnalyticsFileName) + ".1") / "x");
    const std::string padding(1000, 'p');
    // Three times the limit makes the move fail more than once, while the message is still
    // expected a single time.
    const int lines = static_cast<int>(SDKBundle::MaxAnalyticsBytes / 1000 * 3);
    for (int i = 0; i < lines; ++i) EventMgr::Instance().SetEvent("filler", {{"n", i}, {"pad", padding}});
    EXPECT_LE(std::filesystem::file_size(folder / SDKBundle::AnalyticsFileName),
              SDKBundle::MaxAnalyticsBytes);
    EXPECT_EQ(LoggedCount("analytics: cannot move"), 1u);
}

}  // namespace
