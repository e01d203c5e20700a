// Records runs of the real program and plays them back: the same build and the same record
// leave the same bytes behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "devtools/InputRecord.h"
#include "engine/store/SqliteFileCheck.h"
#include "support/CocoaloopRun.h"
#include "support/TempFolder.h"

namespace devtools {
namespace {

/// Whether two saves hold the same bytes but for the number each save draws of its own (which
/// tells its journal from another save's).
bool SameSave(const std::string& a, const std::string& b) {
    const std::string bytes = testing_support::ReadFile(a);
    std::string other = testing_support::ReadFile(b);
    constexpr size_t Number = engine::SqliteFileCheck::SaveNumberOffset;
    if (bytes.size() >= Number + 4 && other.size() >= Number + 4) other.replace(Number, 4, bytes, Number, 4);
    return bytes == other;
}

using testing_support::ProgramRun;
using testing_support::ReadFile;
using testing_support::ScriptFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

/// A run's outputs, each in its own folder (the analytics log goes beside the save).
struct RunFiles {
    std::filesystem::path folder;
    std::string Save() const { return (folder / "progress.db").string(); }
    std::string Scene() const { return (folder / "scene.json").string(); }
    std::string Analytics() const { return (folder / "analytics.jsonl").string(); }
};

class ReplayTest : public ::testing::Test {
protected:
    RunFiles Files(const std::string& name) {
        std::filesystem::create_directories(folder / name);
        return {folder / name};
    }
    /// Records a headless run with `input` (flags such as --script or --autoplay), then plays
    /// it back, and expects both to leave the same save, scene dump and analytics log.
    void ExpectReplayRepeats(const std::vector<std::string>& input) {
        const RunFiles original = Files("original"), replayed = Files("replayed");
        const std::string record = (folder / "run.replay").string();
        std::vector<std::string> args = {"--headless",    "--record",     record,          "--save",
                                         original.Save(), "--dump-scene", original.Scene()};
        args.insert(args.end(), input.begin(), input.end());
        const ProgramRun recorded = testing_support::RunProgram(folder, args);
        ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
        const ProgramRun replay = testing_support::RunProgram(
            folder, {"--replay", record, "--save", replayed.Save(), "--dump-scene", replayed.Scene()});
        ASSERT_EQ(replay.exitCode, 0) << replay.err;
        // The same number of frames and game seconds (the bot's own lines are not replayed).
        const auto length = [](const std::string& out) {
            const size_t from = out.rfind("cocoaloop: ");
            return from == std::string::npos ? out : out.substr(from, out.find(" game seconds", from) - from);
        };
        EXPECT_EQ(length(recorded.out), length(replay.out));
        for (const auto& [what, a, b] :
             {std::tuple{"save", original.Save(), replayed.Save()},
              std::tuple{"scene dump", original.Scene(), replayed.Scene()},
              std::tuple{"analytics log", original.Analytics(), replayed.Analytics()}}) {
            const std::string bytes = ReadFile(a);
            EXPECT_FALSE(bytes.empty()) << what;
            const bool same = std::string_view(what) == "save" ? SameSave(a, b) : bytes == ReadFile(b);
            EXPECT_TRUE(same) << "the replay's " << what << " differs";
        }
    }

    TempFolder folder;
};

TEST_F(ReplayTest, ReplaysOfTheScenarioScriptsLeaveTheSameSaveSceneAndAnalyticsBytes) {
    for (const char* script :
         {"pay_part_of_second_tree.txt", "chop_and_carry.txt", "world_unlock_and_travel.txt"}) {
        SCOPED_TRACE(script);
        ExpectReplayRepeats({"--script", ScriptFile(script)});
        std::filesystem::remove_all(folder / "original");
        std::filesystem::remove_all(folder / "replayed");
    }
}

TEST_F(ReplayTest, AReplayOfTenGameMinutesOfTheBotLeavesTheSameSaveSceneAndAnalyticsBytes) {
    ExpectReplayRepeats({"--autoplay", "--seconds", "600"});
}

TEST_F(ReplayTest, ABadTruncatedOrOversizedRecordAFifoOrAnUsedSaveStopsTheReplayWithCodeTwo) {
    const RunFiles original = Files("original");
    const std::string good = (folder / "good.replay").string();
    ASSERT_EQ(testing_support::RunProgram(
                  folder, {"--headless", "--frames", "30", "--save", original.Save(), "--record", good})
                  .exitCode,
              0);
    const std::string text = ReadFile(good);
    ASSERT_NE(text.find("\nend 30\n"), std::string::npos) << text;
    struct Case {
        std::string name, contents, reason;
        std::string path = {};  ///< read instead of a file with `contents`
    };
    // Past the limit without filling the disk: a file of holes, refused before it is read.
    const std::string huge = (folder / "huge.replay").string();
    WriteFile(huge, text);
    std::filesystem::resize_file(huge, InputRecord::MaxFileBytes + 1);
    const std::string fifo = (folder / "fifo.replay").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const Case cases[] = {
        {"truncated", text.substr(0, text.find("end 30")), "is truncated"},
        {"not a record", "wait 5\n", "line 1: is not a cocoaloop record"},
        {"bad input", std::string("cocoaloop-replay 1") + "\nseed 1\nf 3 jump 1 2\nend 9\n",
         "line 3: unknown input \"jump\""},
        {"input past the end", std::string("cocoaloop-replay 1") + "\nseed 1\nf 9 up 1 2\nend 9\n",
         "line 4: an input lies past"},
        {"missing", "", "cannot be read"},
        {"larger than the limit", "", "is larger than 128 MB", huge},
        {"an endless device", "", "is not a regular file", "/dev/zero"},
        {"a FIFO nobody writes to", "", "is not a regular file", fifo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = c.path;
        if (file.empty()) {
            file = (folder / "bad.replay").string();
            std::filesystem::remove(file);
            if (c.name != "missing") WriteFile(file, c.contents);
        }
        std::filesystem::remove_all(folder / "replayed");
        const RunFiles replayed = Files("replayed");
        // Cut off after a while: a FIFO read as it stands would hold the run for good.
        const ProgramRun run = testing_support::RunBinary(
            "timeout", folder, {"20", COCOA_BINARY, "--replay", file, "--save", replayed.Save()});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("cocoaloop: replay " + file), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(replayed.Save())) << "nothing is played";
    }
    // Line ends a text editor on another system leaves: CR LF reads as LF does.
    std::string crlf;
    for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    const std::string windows = (folder / "crlf.replay").string();
    WriteFile(windows, crlf);
    std::filesystem::remove_all(folder / "replayed");
    const RunFiles replayed = Files("replayed");
    const ProgramRun fromCrLf =
        testing_support::RunProgram(folder, {"--replay", windows, "--save", replayed.Save()});
    EXPECT_EQ(fromCrLf.exitCode, 0) << fromCrLf.err;
    EXPECT_NE(fromCrLf.out.find("cocoaloop: 30 frames"), std::string::npos) << fromCrLf.out;
    EXPECT_TRUE(SameSave(replayed.Save(), original.Save())) << "the same save as the recorded run";

    // The replay never writes into a save that exists (it may be the player's).
    const ProgramRun onUsedSave =
        testing_support::RunProgram(folder, {"--replay", good, "--save", original.Save()});
    EXPECT_EQ(onUsedSave.exitCode, 2);
    EXPECT_NE(onUsedSave.err.find("needs a save that does not exist yet"), std::string::npos)
        << onUsedSave.err;
}

}  // namespace
}  // namespace devtools
