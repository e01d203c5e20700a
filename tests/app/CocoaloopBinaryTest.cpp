// Runs the real program, as a player or a script would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/SqliteDatabase.h"
#include "support/CocoaloopRun.h"
#include "support/TempFolder.h"

namespace app {
namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// An exitCode of -1 means the program gave no code of its own: the pipe could not be opened or the
// command did not exit normally. Real codes are 0 to 255, so no expected value can match it by
// chance.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Makes one shell word of the text. Inside single quotes the shell leaves every character alone
// except the quote itself, so each one closes the word, adds an escaped quote and reopens it: it's
// becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the program through the shell and returns once it has ended. Standard output comes through
// the pipe, and error output goes to stderr.txt in the folder, which each further run in that
// folder overwrites. Every argument is quoted, so paths with spaces stay whole.
Outcome RunCocoaloop(const TempFolder& folder, const std::vector<std::string>& args) {
    std::string command = Quoted(COCOA_BINARY);
    for (const std::string& arg : args) command += " " + Quoted(arg);
    const auto errFile = folder / "stderr.txt";
    command += " 2>" + Quoted(errFile.string());
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    // Output is drained to its end before pclose, which waits for the command: a program blocked
    // on a full pipe would never finish.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) outcome.out.append(buffer, n);
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.err = ReadFile(errFile);
    return outcome;
}

// Cuts the summary at its last comma and space, so whatever follows may differ between runs
// without failing a comparison. The earlier comma, between the frames and the game seconds, stays.
// Text without a comma comes back whole.
std::string SimulatedPart(const std::string& summary) {
    return summary.substr(0, summary.rfind(", "));
}

// Finds the saves set aside in the folder itself, not in subfolders. SQLite's -wal and -shm
// companions are passed over, so one kept save counts once.
std::vector<std::filesystem::path> KeptFiles(const TempFolder& folder) {
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        if (entry.path().filename().string().rfind("progress.db.corrupt-", 0) == 0 &&
            entry.path().string().find("-wal") == std::string::npos &&
            entry.path().string().find("-shm") == std::string::npos)
            kept.push_back(entry.path());
    // A directory iterator promises no order, so sorting gives callers a stable one.
    std::sort(kept.begin(), kept.end());
    return kept;
}

TEST(CocoaloopBinaryTest, HeadlessRunPrintsItsSummaryAndSucceeds) {
    TempFolder folder;
    const Outcome run =
        RunCocoaloop(folder, {"--headless", "--frames", "120", "--save", (folder / "p.db").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(SimulatedPart(run.out), "cocoaloop: 120 frames, 2.00 game seconds") << run.out;
    EXPECT_TRUE(std::filesystem::exists(folder / "p.db"));
}

/// The saved value of `key` in `save` as text, read beside a game that may be writing it ("" when
/// it cannot be read yet).
std::string SavedValue(const std::filesystem::path& save, const std::string& key) {
    try {
        engine::SqliteDatabase db(save, engine::SqliteDatabase::Access::ReadOnly);
        return db.QueryText("SELECT value FROM entries WHERE key = '" + key + "'");
    } catch (const engine::SqliteError&) {
        return {};
    }
}

TEST(CocoaloopBinaryTest, ASecondGameOnTheSameSaveExitsTwoNamingTheHolderAndTheFirstsProgressIsWhole) {
    // The second game captures its output in a folder of its own, so its stderr.txt stays out of
    // the folder the first is using. Only the save is shared.
    TempFolder folder, secondFolder;
    const auto save = folder / "progress.db";
    // The first buys the first tree and plays on (for minutes) until it is asked to stop, as
    // Ctrl+C does.
    testing_support::ProgramRun first;
    // The call returns only when the game ends, so it needs its own thread. That thread writes the
    // first result, which may be read only after the join.
    std::thread firstGame([&] {
        first = testing_support::RunBinary(
            COCOA_BINARY, folder,
            {"--headless", "--script", testing_support::ScriptFile("buy_first_tree.txt"), "--seconds",
             "1000000", "--save", save.string()});
    });
    // Waits until the purchase is visible in the save, for at least 30 seconds (6000 waits of 5
    // ms) before giving up. A timeout does not fail here, because the game must still be stopped
    // and joined.
    for (int wait = 0; wait < 6000 && SavedValue(save, "GARDENLV0") != "1"; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::string lock = ReadFile(folder / "progress.db.lock");
    // The lock file begins with the holder's process number. Text without a leading number gives
    // 0, which means no holder below.
    const long holder = std::atol(lock.c_str());

    // Must run while the first game still holds the save, so after the poll and before the signal.
    const Outcome second =
        RunCocoaloop(secondFolder, {"--headless", "--frames", "600", "--save", save.string()});
    // The guard matters: kill with process 0 would signal the test's own process group.
    if (holder > 0) kill(static_cast<pid_t>(holder), SIGTERM);
    firstGame.join();

    // The assertions wait until after the join, since a failed ASSERT returns at once and
    // destroying a thread that is still joinable ends the whole test program.
    ASSERT_GT(holder, 0) << "the first game never bought the tree or never locked its save";
    EXPECT_EQ(second.exitCode, 2) << second.err;
    EXPECT_NE(second.err.find(save.string()), std::string::npos) << second.err;
    EXPECT_NE(second.err.find("process " + std::to_string(holder)), std::string::npos) << second.err;
    EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(SavedValue(save, "GARDENLV0"), "1");
    // The 50 gold of a fresh save less the 5 paid for the first tree.
    EXPECT_EQ(SavedValue(save, "Gold0"), "45");
}

TEST(CocoaloopBinaryTest, TwoRunsWithTheSameSeedGiveTheSameResult) {
    TempFolder folder;
    // Both runs use the same save, so the second starts from what the first left. The comparison
    // covers the frame count and game time: 2 seconds at 60 frames each are 120 frames.
    const std::vector<std::string> args = {
        "--headless", "--seconds", "2", "--seed", "42", "--save", (folder / "p.db").string()};
    const Outcome first = RunCocoaloop(folder, args);
    const Outcome second = RunCocoaloop(folder, args);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(SimulatedPart(first.out), "cocoaloop: 120 frames, 2.00 game seconds");
    EXPECT_EQ(SimulatedPart(first.out), SimulatedPart(second.out));
}

// The window and sound libraries are opened only when a window or a sound output is asked
// for: where they cannot be loaded, a headless run does not notice, a window fails with the
// reason and a recording is reported unwritten; nothing crashes.
TEST(CocoaloopBinaryTest, UnloadableWindowAndSoundLibrariesStopOnlyTheRunsThatNeedThem) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "libs");
    // Both the versioned and the plain names are covered, so falling back from one to the other
    // does not reach a real library. The loader searches LD_LIBRARY_PATH before the system's
    // folders and meets these text files first.
    for (const char* name : {"libSDL2-2.0.so.0", "libSDL2.so", "libopenal.so.1", "libopenal.so"})
        WriteFile(folder / "libs" / name, "not a library");
    const std::vector<std::string> env = {"LD_LIBRARY_PATH=" + (folder / "libs").string(),
                                          "SDL_VIDEODRIVER=offscreen"};
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* said;  ///< in the error output
    } cases[] = {
        {{"--headless", "--frames", "60"}, 0, ""},
        {{"--frames", "1"}, 2, "cocoaloop: cannot open a window or an offscreen surface: cannot load SDL2: "},
        {{"--headless", "--frames", "60", "--audio-out", (folder / "out.wav").string()},
         1,
         "audio: cannot record: cannot load the audio library: "},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        const std::string save = (folder / "p.db").string();
        // Each case starts without the save the previous one left.
        std::filesystem::remove(save);
        args.insert(args.end(), {"--save", save});
        const testing_support::ProgramRun run = testing_support::RunBinary(COCOA_BINARY, folder, args, env);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back() << ": " << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
}

TEST(CocoaloopBinaryTest, AnUnwritableSaveLocationExitsWithCodeTwoNamingThePath) {
    TempFolder folder;
    WriteFile(folder / "not-a-folder", "x");
    // One path goes through a regular file and the other is itself a folder. Neither relies on
    // permission bits, which would not stop a test run as root.
    for (const std::string& save : {(folder / "not-a-folder/progress.db").string(), folder.Path().string()}) {
        SCOPED_TRACE(save);
        const Outcome run = RunCocoaloop(folder, {"--headless", "--frames", "1", "--save", save});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(save), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");  // the game never started
    }
}

TEST(CocoaloopBinaryTest, ACorruptSaveIsKeptAsideEachTimeAndTheGameStartsFresh) {
    TempFolder folder;
    const auto save = folder / "progress.db";
    const std::vector<std::string> args = {"--headless", "--frames", "1", "--save", save.string()};
    for (const char* garbage : {"first broken save", "second broken save"}) {
        // In the second round this overwrites the fresh save that the first round's game made, so
        // the same path breaks twice and needs two different kept names.
        WriteFile(save, garbage);
        const Outcome run = RunCocoaloop(folder, args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // One frame is 1/60 of a second, 0.0167, printed as 0.02.
        EXPECT_EQ(SimulatedPart(run.out), "cocoaloop: 1 frames, 0.02 game seconds");
        EXPECT_NE(run.err.find(save.string()), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("progress.db.corrupt-"), std::string::npos) << run.err;
    }
    const auto kept = KeptFiles(folder);
    ASSERT_EQ(kept.size(), 2u);
    std::vector<std::string> contents = {ReadFile(kept[0]), ReadFile(kept[1])};
    // The order of the kept names need not be the order of the two rounds, so the contents are
    // compared sorted.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first broken save", "second broken save"}));
    // The fresh save is a working one: a third start keeps nothing aside.
    EXPECT_EQ(RunCocoaloop(folder, args).exitCode, 0);
    EXPECT_EQ(KeptFiles(folder).size(), 2u);
}

TEST(CocoaloopBinaryTest, ASaveDamagedInItsHeaderIsKeptAsideAndTheGameStarts) {
    struct Case {
        const char* description;
        size_t offset;  ///< where the damage goes; npos: cut the file to one byte
        char byte;
    };
    const Case cases[] = {
        {"schema format", 47, 5},  // "unsupported file format" used to stop every start
        {"write version", 18, 3},  // used to open read-only, failing every save
        {"one byte left", std::string::npos, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // A new folder for each case, so the count of kept files starts at zero.
        TempFolder folder;
        const auto save = folder / "progress.db";
        const std::vector<std::string> args = {"--headless", "--frames", "2", "--save", save.string()};
        // A normal run first makes the sound save that is then damaged.
        ASSERT_EQ(RunCocoaloop(folder, args).exitCode, 0);
        std::string bytes = ReadFile(save);
        // An SQLite header is 100 bytes long, so a larger file has both damaged offsets, 18 and
        // 47, within range.
        ASSERT_GT(bytes.size(), 100u);
        if (c.offset == std::string::npos)
            bytes.resize(1);
        else
            bytes[c.offset] = c.byte;
        WriteFile(save, bytes);

        const Outcome run = RunCocoaloop(folder, args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const auto kept = KeptFiles(folder);
        ASSERT_EQ(kept.size(), 1u);
        // The damaged file must be kept byte for byte, with nothing repaired or cut.
        EXPECT_EQ(ReadFile(kept[0]), bytes);
        EXPECT_EQ(RunCocoaloop(folder, args).exitCode, 0);
        EXPECT_EQ(KeptFiles(folder).size(), 1u) << "the fresh save is a sound one";
    }
}

TEST(CocoaloopBinaryTest, ABadFlagShowsTheUsageAndExitsWithCodeTwo) {
    TempFolder folder;
    // Each flag is accepted alone in other tests; giving both sets the run's length twice and is
    // refused before any summary is printed.
    const Outcome run = RunCocoaloop(folder, {"--frames", "5", "--seconds", "1"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("Usage: cocoaloop"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace app
