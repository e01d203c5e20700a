/*
 * Runs the application in-process from command-line style arguments and checks what comes out:
 * exit codes, printed text, files on disk and the state of the save. Most tests go through one
 * helper, which parses the arguments, installs a node that draws a random number each frame, runs
 * the app to its end and hands back both text streams with the draws. The number of draws thus
 * tells how many frames ran, and their values tell whether two runs were identical. Saves and
 * outputs go into a temporary folder made per test, so a save carries over only between runs
 * within one test.
 */
#include "app/App.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameBoot.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/store/SqliteStore.h"
#include "sdkbundle/AdManager.h"
#include "sdkbundle/SDKBundle.h"
#include "support/TempFolder.h"

namespace app {
namespace {

using testing_support::TempFolder;

/// Draws one random number per frame, so two runs can be compared draw by draw.
struct RandomRecorder : engine::Behaviour {
    // The vector is borrowed, not owned: it has to stay alive for as long as the scene still runs
    // frames.
    explicit RandomRecorder(std::vector<float>* draws) : draws(draws) {}
    void Update() override { draws->push_back(engine::Random::Value()); }
    std::vector<float>* draws;
};

// draws holds one entry per frame run, in frame order. When the arguments do not parse the result
// stays value-initialised, with exit code 0 and nothing in the other fields.
struct RunResult {
    int exitCode;
    std::string out;
    std::string err;
    std::vector<float> draws;
};

// Runs the app once with `args` and returns after its last frame. `extraInstall`, when given, is
// called inside the app's installer with the same scene and store, after the recorder has been
// added.
RunResult RunApp(const std::vector<std::string>& args, App::GameInstaller extraInstall = {}) {
    AppOptionsParse parse = AppOptions::Parse(args);
    // EXPECT and not ASSERT, because gtest's ASSERT macros can only be used in functions returning
    // void. The test is marked failed here and the early return below avoids dereferencing empty
    // options.
    EXPECT_TRUE(parse.options) << parse.message;
    RunResult result{};
    if (!parse.options) return result;
    App app(*parse.options);
    app.SetGameInstaller([&](engine::Scene& scene, engine::KeyValueStore& store) {
        // The recorder gets a pointer into the local result, which outlives the call to Run below.
        // The node's name also matters: the scene dump test searches for the path "recorder".
        scene.CreateNode("recorder")->AddComponent<RandomRecorder>(&result.draws);
        if (extraInstall) extraInstall(scene, store);
    });
    std::ostringstream out, err;
    result.exitCode = app.Run(out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

/// The summary without its wall-clock part, which differs from run to run.
std::string SimulatedPart(const std::string& summary) {
    // Cuts at the last ", " because the frame count and the game seconds are separated by one too:
    // "cocoaloop: 120 frames, 2.00 game seconds, 0.10 wall seconds" loses only its final part.
    // Text without a ", " comes back whole, since rfind then gives npos.
    return summary.substr(0, summary.rfind(", "));
}

TEST(AppTest, HeadlessRunPrintsOnlyTheSummaryLine) {
    TempFolder folder;
    const RunResult run = RunApp({"--headless", "--frames", "120", "--save", (folder / "p.db").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Headless frames have a fixed length of 1/60 s, so 120 frames make exactly 2.00 game seconds
    // however fast the machine is.
    EXPECT_EQ(SimulatedPart(run.out), "cocoaloop: 120 frames, 2.00 game seconds");
    EXPECT_NE(run.out.find(" wall seconds\n"), std::string::npos) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    // One draw per frame, the first included: the recorder must be in the scene before frame one
    // for the count to reach 120.
    EXPECT_EQ(run.draws.size(), 120u);
}

TEST(AppTest, SecondsRunTheMatchingNumberOfFixedFrames) {
    TempFolder folder;
    const RunResult run = RunApp({"--headless", "--seconds", "1.5", "--save", (folder / "p.db").string()});
    // 1.5 s at 60 frames a second gives 90 frames.
    EXPECT_EQ(SimulatedPart(run.out), "cocoaloop: 90 frames, 1.50 game seconds");
}

TEST(AppTest, WithoutADisplayTheRunOfMakeRunDrawsOffscreenAndSaysWhereItsScreenshotWent) {
    // The test environment selects SDL's offscreen driver, as a machine with no display would.
    TempFolder folder;
    const RunResult run =
        RunApp({"--frames", "3", "--save", (folder / "p.db").string(), "--screenshot-if-offscreen"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The path is not given on the command line; the picture is expected in the save's folder
    // under this fixed name.
    const std::string shot = (folder / "offscreen.png").string();
    EXPECT_NE(run.out.find("wrote a screenshot to " + shot), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(run.draws.size(), 3u);
}

TEST(AppTest, AnOffscreenRunNotAskedForAScreenshotWritesNone) {
    TempFolder folder;
    const RunResult run = RunApp({"--frames", "3", "--save", (folder / "p.db").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "offscreen.png"));
    EXPECT_EQ(run.out.find("screenshot"), std::string::npos) << run.out;
    EXPECT_EQ(run.draws.size(), 3u);
}

// Runs the same scene of one camera and one box with drawing and headless, and compares the
// reported draw figures.
TEST(AppTest, StatsPrintWhatTheFramesDrewAndWhereTheirTimeWent) {
    TempFolder folder;
    struct Case {
        std::vector<std::string> args;
        const char* draws;  // the per-frame draw figures expected
    };
    // The scene does not change between frames, so mean and peak agree in each pair. Headless the
    // same box is still in the scene, yet the figures must be zero.
    const Case cases[] = {
        {{"--frames", "4", "--stats"}, "1/1 draw calls, 12/12 triangles, 1/1 instances"},
        {{"--headless", "--frames", "4", "--stats"}, "0/0 draw calls, 0/0 triangles, 0/0 instances"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--save", (folder / "p.db").string()});
        const RunResult run = RunApp(args, [](engine::Scene& scene, engine::KeyValueStore&) {
            engine::Node* cam = scene.CreateNode("Camera");
            cam->SetPosition({0, 11, -30});
            // Aims the camera at the very point where the box is placed, so that the box is in
            // view and counts as drawn.
            cam->LookAt({0, 0, -21});
            cam->AddComponent<engine::Camera>();
            engine::Node* box = scene.CreateNode("Box");
            box->SetPosition({0, 0, -21});
            box->AddComponent<engine::MeshRenderer>();
        });
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string out = run.out;
        EXPECT_NE(out.find("cocoaloop stats: 4 frames; per frame (mean/peak) " + std::string(c.draws)),
                  std::string::npos)
            << out;
        for (const char* part : {"logic ", "draw-list build ", "GL submit ", "peak memory "})
            EXPECT_NE(out.find(part), std::string::npos) << part << " in " << out;
        // The summary line stays the last.
        EXPECT_EQ(out.rfind("cocoaloop: 4 frames"), out.rfind("\ncocoaloop: ") + 1) << out;
    }
}

TEST(AppTest, ScreenshotAndDumpsAreWrittenWhereTheCommandLineSays) {
    TempFolder folder;
    const std::string shot = (folder / "a.png").string(), ui = (folder / "ui.json").string(),
                      nodes = (folder / "scene.json").string();
    const RunResult run = RunApp({"--frames", "2", "--save", (folder / "p.db").string(), "--screenshot", shot,
                                  "--dump-ui", ui, "--dump-scene", nodes});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(shot));
    // An explicit --screenshot path must not bring in the fallback file name as well.
    EXPECT_EQ(run.out.find("offscreen.png"), std::string::npos);
    std::ifstream sceneFile(nodes);
    // With exceptions turned off, malformed or missing JSON yields a discarded value, which is not
    // an array, so the next check fails cleanly instead of the parse throwing.
    const auto dumped = nlohmann::json::parse(sceneFile, nullptr, false);
    ASSERT_TRUE(dumped.is_array());
    bool sawRecorder = false;
    // value() supplies "" for a node without a "path", so such an entry counts as no match.
    for (const auto& n : dumped) sawRecorder = sawRecorder || n.value("path", "") == "recorder";
    EXPECT_TRUE(sawRecorder);
    std::ifstream uiFile(ui);
    EXPECT_TRUE(nlohmann::json::parse(uiFile, nullptr, false).is_array());
}

TEST(AppTest, AnOutputThatCannotBeWrittenFailsTheRunAndSaysWhich) {
    TempFolder folder;
    testing_support::WriteFile(folder / "file", "x");
    const std::string missing = (folder / "file/out").string();  // a file stands where its folder would
    struct Case {
        const char* flag;
        bool headless;
    };
    // The dumps are tried headless, but the screenshot needs a run that draws, so its case leaves
    // the flag out.
    for (const Case& c : {Case{"--dump-scene", true}, Case{"--dump-ui", true}, Case{"--screenshot", false}}) {
        SCOPED_TRACE(c.flag);
        std::vector<std::string> args{"--frames", "2", "--save", (folder / "p.db").string(), c.flag, missing};
        if (c.headless) args.insert(args.begin(), "--headless");
        const RunResult run = RunApp(args);
        // Only failure in general is required here, along with an error text naming the path that
        // could not be written.
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.err.find(missing), std::string::npos) << run.err;
    }
}

// A screenshot that did not reach the disk is no screenshot: no "wrote", no empty PNG left in
// its place, and the run fails as for any output it could not write.
TEST(AppTest, AScreenshotOntoAFullDiskOrARefusingFolderFailsTheRunAndLeavesNoFile) {
    TempFolder folder;
    const std::filesystem::path locked = folder / "locked";
    std::filesystem::create_directory(locked);
    // Read and execute without write: the folder can still be listed, which the emptiness check at
    // the end relies on, but no file can be created in it.
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool superuser = ::geteuid() == 0;  // writes into any folder
    // /dev/full opens normally and then refuses the data with "no space left", while the locked
    // folder already refuses the creation of the file. The two cases therefore fail at different
    // stages.
    for (const std::string& shot : {std::string("/dev/full"), (locked / "shot.png").string()}) {
        if (superuser && shot != "/dev/full") continue;
        SCOPED_TRACE(shot);
        // The log ring outlives a single run, so lines from the previous case could otherwise
        // satisfy or break the checks below.
        engine::Log::Ring().Clear();
        const RunResult run =
            RunApp({"--frames", "2", "--save", (folder / "p.db").string(), "--screenshot", shot});
        EXPECT_EQ(run.exitCode, App::OutputNotWritten);
        EXPECT_NE(run.err.find("cocoaloop: cannot write " + shot), std::string::npos) << run.err;
        EXPECT_FALSE(engine::Log::Ring().Contains("screenshot: wrote"));
        EXPECT_TRUE(engine::Log::Ring().Contains("screenshot: cannot write " + shot));
    }
    EXPECT_TRUE(std::filesystem::is_empty(locked)) << "no PNG, empty or half, and no temporary file";
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

// A bare file name's folder is the working folder, where the save is: the analytics log goes
// beside it as it does for any other save path.
TEST(AppTest, ASaveNamedWithoutAFolderKeepsItsAnalyticsLogBesideIt) {
    TempFolder folder;
    // The working folder belongs to the whole process. It is put back before the first ASSERT,
    // since a failing ASSERT leaves the test at once and would strand later tests in the temporary
    // folder.
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    // SetEvent drops events while no data folder is set, so finding the probe in the log also
    // shows that the folder was named before the installer ran.
    const RunResult run =
        RunApp({"--headless", "--frames", "2", "--save", "p.db"},
               [](engine::Scene&, engine::KeyValueStore&) { SDKBundle::SetEvent("probe", {}); });
    std::filesystem::current_path(was);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(folder / "p.db"));
    EXPECT_NE(testing_support::ReadFile(folder / SDKBundle::AnalyticsFileName).find("\"event\":\"probe\""),
              std::string::npos);
}

TEST(AppTest, TheSameSeedRepeatsTheRunAndAnotherSeedDoesNot) {
    TempFolder folder;
    const std::string save = (folder / "p.db").string();
    const RunResult first = RunApp({"--headless", "--frames", "30", "--seed", "7", "--save", save});
    engine::Random::Seed(12345);  // whatever came before must not matter
    const RunResult again = RunApp({"--headless", "--frames", "30", "--seed", "7", "--save", save});
    const RunResult other = RunApp({"--headless", "--frames", "30", "--seed", "8", "--save", save});
    EXPECT_EQ(SimulatedPart(first.out), SimulatedPart(again.out));
    // Compares length and exact float values, with no tolerance: one extra or missing draw
    // anywhere would shift the rest and fail.
    EXPECT_EQ(first.draws, again.draws);
    EXPECT_NE(first.draws, other.draws);
}

TEST(AppTest, TheGameIsInstalledWithTheOpenedSaveBeforeTheFirstFrame) {
    TempFolder folder;
    const auto save = folder / "nested/folder/p.db";
    // -1 cannot be a frame count, so it tells an installer that was never called from one called
    // at frame 0.
    int framesBeforeInstall = -1;
    const RunResult run = RunApp({"--headless", "--frames", "5", "--save", save.string()},
                                 [&](engine::Scene& scene, engine::KeyValueStore& store) {
                                     framesBeforeInstall = static_cast<int>(scene.Time().frameCount);
                                     // The first run finds no "Gold0", takes the default 50 and
                                     // stores 51; the second run below reads 51 and stores 52. Had
                                     // the first value not been saved, the second run would end at
                                     // 51 again.
                                     store.SetInt("Gold0", store.GetInt("Gold0", 50) + 1);
                                 });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(framesBeforeInstall, 0);
    RunApp({"--headless", "--frames", "1", "--save", save.string()},
           [](engine::Scene&, engine::KeyValueStore& store) {
               store.SetInt("Gold0", store.GetInt("Gold0", 50) + 1);
           });
    // Opened only after both runs have returned and their App objects are gone, so the value is
    // read from the file itself. The default of 0 keeps a missing key from passing as 52.
    const auto opening = engine::SqliteStore::Open(save);
    ASSERT_TRUE(opening.store) << opening.error;
    EXPECT_EQ(opening.store->GetInt("Gold0", 0), 52);
}

TEST(AppTest, AnUnusableSaveLocationStopsBeforeTheGameStarts) {
    TempFolder folder;
    testing_support::WriteFile(folder / "file", "x");
    const std::string save = (folder / "file/p.db").string();
    bool installed = false;
    AppOptionsParse parse = AppOptions::Parse({"--headless", "--save", save});
    ASSERT_TRUE(parse.options);
    App app(*parse.options);
    app.SetGameInstaller([&](engine::Scene&, engine::KeyValueStore&) { installed = true; });
    std::ostringstream out, err;

    EXPECT_EQ(app.Run(out, err), App::CannotStart);

    EXPECT_FALSE(installed);
    EXPECT_EQ(out.str(), "");
    const std::string message = err.str();
    EXPECT_NE(message.find(save), std::string::npos) << message;
    // Exactly one newline means the player gets a single line of explanation, with nothing on
    // standard output.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
}

TEST(AppTest, TheAdModeIsSetBeforeTheGamesFirstFrame) {
    TempFolder folder;
    for (const auto& [word, mode] : {std::pair{"never", AdMode::Never}, std::pair{"instant", AdMode::Instant},
                                     std::pair{"ready", AdMode::Ready}}) {
        // Stays empty if the hook never runs, and an empty optional compares unequal to any mode,
        // so that case fails too.
        std::optional<AdMode> seen;
        // The ad mode is a field of the game object, which the installer builds; the game
        // starts up on its first frame, after the frame's input.
        const RunResult run =
            RunApp({"--headless", "--frames", "1", "--ads", word, "--save", (folder / "p.db").string()},
                   [&](engine::Scene& scene, engine::KeyValueStore& store) {
                       GameBoot::Install(scene, store);
                       // The hook runs in the input phase, ahead of the game's own start-up, and
                       // keeps only the first value it sees; a mode set later in the frame would
                       // come too late to pass.
                       scene.AddFrameHook(engine::FramePhase::Input, [&] {
                           if (!seen) seen = AdManager::Mode();
                       });
                   });
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(seen, mode) << word;
    }
}

}  // namespace
}  // namespace app
