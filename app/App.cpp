#include "app/App.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>

#include "app/FrameStats.h"
#include "app/WindowLoop.h"
#include "devtools/EconomyTrace.h"
#include "devtools/InputRecord.h"
#include "devtools/SceneDump.h"
#include "devtools/Script.h"
#include "devtools/ScriptRunner.h"
#include "devtools/bot/AutoPlayer.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/InputState.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/platform/MainLoop.h"
#include "engine/store/SaveLocation.h"
#include "engine/store/SaveLock.h"
#include "engine/store/SqliteStore.h"
#include "engine/ui/UiSystem.h"
#include "framework/GameContext.h"
#include "framework/LocalSave.h"
#include "hud/BattleWindow.h"
#include "player/PlayerMgr.h"
#include "sdkbundle/AdManager.h"
#include "sdkbundle/SDKBundle.h"

namespace app {
namespace {

/// Whether the player has just released a touch or a click, or holds a key: a gesture a
/// browser counts as the player's own, after which a page may start its sound.
bool Touched(const engine::InputState& input) {
    for (const engine::PointerEvent& e : input.PendingPointers())
        if (e.phase == engine::PointerPhase::Up) return true;
    for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k)
        if (input.IsKeyDown(static_cast<engine::Key>(k))) return true;
    return false;
}

std::optional<glm::vec3> PlayerPosition() {
    if (!PlayerMgr::HasInstance()) return std::nullopt;
    if (engine::Node* player = PlayerMgr::Instance().Player.Get()) return player->Position();
    return std::nullopt;
}

/// Sets the game's ad mode; without a game (an empty scene) there is none to set.
void SetAdMode(const std::string& word) {
    if (!GameContext::Current()) return;
    if (const auto mode = AdManager::ParseMode(word)) AdManager::SetMode(*mode);
}

/// The folder that holds `file`: its parent, or the working folder for a bare file name (whose
/// parent is empty, which to the analytics log means "write nothing").
std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

/// Where this user's programs keep what they can make again: `$XDG_CACHE_HOME/cocoaloop` when
/// that is an absolute path, else `$HOME/.cache/cocoaloop`; empty when neither is set, and in the
/// browser, whose files last only as long as the page.
std::string CacheFolder() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    return engine::SaveLocation::UserFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"), ".cache",
                                            App::SaveFolder)
        .string();
#endif
}

/// Longest a window on a display waits between frames without vertical sync, seconds.
constexpr double WindowFramePace = 0.008;

}  // namespace

/// Everything a run holds between its first and its last frame. Members are destroyed in
/// reverse order: the interface and the scene (with every behaviour that may still save) go
/// before the store.
struct App::Running {
    std::optional<devtools::ScriptRunner> script;
    std::optional<devtools::InputReplayer> replay;
    std::optional<devtools::InputRecorder> recording;
    std::optional<devtools::AutoPlayer> bot;
    bool botPlaying = false;
    std::filesystem::path saveFile;
    // One game per save: held until the store has closed (the browser's page holds its own).
    std::unique_ptr<engine::SaveLock> saveLock;
    std::unique_ptr<engine::SqliteStore> store;
    // Between the store and the scene: the scene's game object holds the store and goes with
    // the scene; a game object that outlives the run (a test's) is left pointing at no store.
    struct SaveFrontReset {
        engine::KeyValueStore* store = nullptr;
        ~SaveFrontReset() {
            if (store && LocalSave::Store() == store) LocalSave::SetStore(nullptr);
        }
    } saveFrontReset;
    engine::Scene scene;
    engine::InputState* input = nullptr;
    std::unique_ptr<WindowLoop> window;
    // Records the run's sound (--audio-out); goes before the scene whose audio it renders.
    std::optional<engine::AudioRecorder> recorder;
    // Baked navmeshes are kept in the user's cache folder, for the length of this run only.
    struct NavCacheReset {
        ~NavCacheReset() { engine::NavMeshWorld::SetDefaultCacheFolder(""); }
    } navCacheReset;
    // Analytics lines go beside the save, for the length of this run only.
    struct AnalyticsFolderReset {
        ~AnalyticsFolderReset() { SDKBundle::SetDataFolder(""); }
    } analyticsFolderReset;
    // Listens to the analytics front while the run lasts (--trace).
    std::optional<devtools::EconomyTrace> trace;

    bool realTime = false;
    bool audioOnTouch = false;  // the sound output waits for the player's first touch or key
    bool untilScriptEnds = false;
    bool bounded = true;
    int64_t frameCount = 0;
    int64_t frame = 0;
    std::string screenshot;
    bool offscreenShot = false;  ///< the screenshot goes beside the save (no display, `make run`)
    bool screenshotTaken = false;
    FrameStats stats;
    std::vector<std::string> unwritten;
    std::chrono::steady_clock::time_point wallStart;
    std::chrono::steady_clock::time_point last;
};

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() = default;

void App::SetGameInstaller(GameInstaller installer) {
    installGame_ = std::move(installer);
}

int App::Run(std::ostream& out, std::ostream& err) {
    out_ = &out;
    err_ = &err;
    if (!Start()) return exitCode_;
    return engine::MainLoop::Run([this] { return Frame(); }, [this] { return Finish(); },
                                 running_->realTime ? WindowFramePace : 0.0);
}

bool App::Start() {
    std::ostream& err = *err_;
    if (!options_.logLevel.empty()) engine::Log::SetLevel(options_.logLevel);

    std::optional<devtools::InputReplayer> replay;
    if (!options_.replayPath.empty()) {
        devtools::InputRecordLoad load = devtools::InputRecord::Load(options_.replayPath);
        if (!load.record) {
            err << "cocoaloop: replay " << options_.replayPath;
            if (load.errorLine > 0) err << " line " << load.errorLine;
            err << ": " << load.error << "\n";
            exitCode_ = CannotStart;
            return false;
        }
        if (!load.record->freshSave)
            engine::Log::Warning(
                "replay: the run was recorded on an existing save; played on a new one it may differ");
        replay.emplace(std::move(*load.record));
    }
    // A script's change of the ad mode is part of the run's input: the record notes it.
    auto setAdMode = [this](const std::string& word) {
        SetAdMode(word);
        if (running_ && running_->recording) running_->recording->AdMode(running_->frame, word);
    };

    std::optional<devtools::ScriptRunner> script;
    if (!options_.scriptPath.empty()) {
        devtools::ScriptParse parse = devtools::Script::Load(options_.scriptPath);
        if (!parse.script) {
            err << "cocoaloop: script " << options_.scriptPath;
            if (parse.errorLine > 0) err << " line " << parse.errorLine;
            err << ": " << parse.error << "\n";
            exitCode_ = CannotStart;
            return false;
        }
        script.emplace(std::move(*parse.script),
                       devtools::ScriptRunner::Hooks{PlayerPosition, nullptr, setAdMode});
    }

    const auto location = engine::SaveLocation::FromEnvironment(options_.savePath, SaveFolder, SaveFileName);
    if (!location.error.empty()) {
        err << "cocoaloop: " << location.error << " (pass --save PATH)\n";
        exitCode_ = CannotStart;
        return false;
    }
    if (const std::string problem = engine::SaveLocation::CreateParentFolders(location.file);
        !problem.empty()) {
        err << "cocoaloop: " << problem << "\n";
        exitCode_ = CannotStart;
        return false;
    }
    std::error_code ignored;
    const bool freshSave = !std::filesystem::exists(location.file, ignored);
    if (replay && !freshSave) {
        err << "cocoaloop: replay needs a save that does not exist yet, and " << location.file.string()
            << " exists\n";
        exitCode_ = CannotStart;
        return false;
    }
#ifndef __EMSCRIPTEN__
    engine::SaveLock::Result lock = engine::SaveLock::Acquire(location.file);
    if (!lock.lock) {
        err << "cocoaloop: " << lock.error << "\n";
        exitCode_ = CannotStart;
        return false;
    }
#endif
    engine::SqliteStoreOpening opening = engine::SqliteStore::Open(location.file);
    if (!opening.store) {
        err << "cocoaloop: " << opening.error << "\n";
        exitCode_ = CannotStart;
        return false;
    }
    engine::Log::Infof("save file: {}", location.file.string());

    const uint64_t seed = replay ? replay->Record().seed : options_.seed;
    engine::Random::Seed(seed);
    running_ = std::make_unique<Running>();
    Running& run = *running_;
    run.script = std::move(script);
    run.replay = std::move(replay);
    run.saveFile = location.file;
#ifndef __EMSCRIPTEN__
    run.saveLock = std::move(lock.lock);
#endif
    run.store = std::move(opening.store);
    run.saveFrontReset.store = run.store.get();
    run.input = &run.scene.GetOrAddSystem<engine::InputState>();
    run.scene.GetOrAddSystem<engine::UiSystem>();
    if (!options_.headless) {
        std::string problem;
        run.window = WindowLoop::Open(options_.windowWidth, options_.windowHeight, &problem);
        if (!run.window) {
            err << "cocoaloop: " << problem << "\n";
            running_.reset();
            exitCode_ = CannotStart;
            return false;
        }
        run.window->SetScreenshotFolder(location.file.parent_path().string());
        run.input->screenSize = run.window->ViewportSize();
    }
    // Sound: recorded offline when asked, else played on a real window's output device; headless
    // and offscreen runs are silent.
    auto& audio = run.scene.GetOrAddSystem<engine::AudioSystem>();
    if (!options_.audioOutPath.empty()) {
        run.recorder.emplace(audio, options_.audioOutPath);
        if (!run.recorder->Problem().empty())
            engine::Log::Warning("audio: cannot record: " + run.recorder->Problem());
    } else if (run.window && !run.window->Offscreen()) {
#ifdef __EMSCRIPTEN__
        // A browser lets a page's sound start only once the player has touched it: the output
        // opens on the first release of a touch or click, or a key, so it never starts refused.
        run.audioOnTouch = true;
#else
        audio.OpenDefaultDevice();
#endif
    }
    if (run.window && run.script) {
        WindowLoop* loop = run.window.get();
        run.script->SetWindowToViewport([loop](glm::vec2 p) { return loop->WindowToViewport(p); });
    }
    if (run.replay) run.input->screenSize = run.replay->Record().screen;
    const std::string adMode = run.replay ? run.replay->Record().adMode : options_.adMode;
    if (!options_.recordPath.empty()) {
        run.recording.emplace(options_.recordPath, seed, adMode, run.input->screenSize, freshSave);
        if (!run.recording->Problem().empty()) {
            err << "cocoaloop: record " << options_.recordPath << ": " << run.recording->Problem() << "\n";
            running_.reset();
            exitCode_ = CannotStart;
            return false;
        }
    }
    if (!options_.tracePath.empty()) {
        run.trace.emplace(options_.tracePath);
        if (!run.trace->Problem().empty()) {
            err << "cocoaloop: trace " << options_.tracePath << ": " << run.trace->Problem() << "\n";
            running_.reset();
            exitCode_ = CannotStart;
            return false;
        }
    }
    if (options_.autoplay) run.bot.emplace(*out_);
    run.botPlaying = run.bot.has_value();
    BattleWindow::ShowDebugButton(options_.debug);
    SDKBundle::SetDataFolder(FolderOf(location.file));
    engine::NavMeshWorld::SetDefaultCacheFolder(CacheFolder());
    if (installGame_) installGame_(run.scene, *run.store);
    // Once the game object is built: the ad mode is one of its managers' fields.
    SetAdMode(adMode);

    // Offscreen and headless runs use fixed frames so that a seed repeats exactly; a window on
    // a display runs on the wall clock until it is closed (or the asked frames are done). A
    // script with neither --frames nor --seconds ends the run once it has played out.
    run.realTime = run.window && !run.window->Offscreen();
    run.untilScriptEnds = (run.script || run.bot) && !options_.HasFrameLimit();
    run.bounded = (!run.realTime || options_.HasFrameLimit() || run.replay) && !run.untilScriptEnds;
    // A screenshot costs a read-back and a PNG: only when asked, by name or (from `make run`)
    // for a run that found no display.
    run.screenshot = options_.screenshotPath;
    run.offscreenShot =
        run.window && run.window->Offscreen() && run.screenshot.empty() && options_.screenshotIfOffscreen;
    if (run.offscreenShot) run.screenshot = (location.file.parent_path() / "offscreen.png").string();
    run.frameCount = run.replay ? run.replay->Record().frames : options_.FrameCount();
    run.wallStart = std::chrono::steady_clock::now();
    run.last = run.wallStart;
    return true;
}

bool App::Frame() {
    Running& run = *running_;
    if (run.bounded && run.frame >= run.frameCount) return false;
    // Kept in double for the script's timers, which add up days of frames without drift.
    double frameSeconds = AppOptions::FrameSeconds;
    if (run.window) {
        if (run.window->PollInput(run.scene).quit) return false;
        if (run.audioOnTouch && Touched(*run.input)) {
            run.audioOnTouch = false;
            if (auto* audio = run.scene.GetSystem<engine::AudioSystem>()) audio->OpenDefaultDevice();
        }
        if (run.realTime) {
            const auto now = std::chrono::steady_clock::now();
            frameSeconds = std::chrono::duration<double>(now - run.last).count();
            run.last = now;
        }
    }
    // The game sets itself up on its first frame; the script plays from the second on, so
    // that the player and the world exist when it starts.
    if (run.script && run.frame > 0) {
        if (run.untilScriptEnds && run.script->Finished()) return false;
        if (!run.script->BeforeFrame(run.scene, frameSeconds)) return false;
    }
    // The bot plays as the script does; done, it ends a run without a length of its own.
    if (run.botPlaying && run.frame > 0 && !run.bot->BeforeFrame(run.scene, frameSeconds)) {
        run.botPlaying = false;
        if (run.untilScriptEnds) return false;
    }
    if (run.replay)
        frameSeconds = run.replay->Frame(run.frame, *run.input, AppOptions::FrameSeconds, SetAdMode);
    if (run.recording) run.recording->Frame(run.frame, *run.input, frameSeconds, AppOptions::FrameSeconds);
    const float dt = static_cast<float>(frameSeconds);
    // The clock is read only for --stats: a headless frame takes a few microseconds.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point stepStart = options_.stats ? Clock::now() : Clock::time_point();
    run.scene.Step(dt);
    if (run.trace) run.trace->AfterFrame(run.scene);
    FrameSample sample;
    if (options_.stats) sample.logicSeconds = std::chrono::duration<double>(Clock::now() - stepStart).count();
    if (run.recorder) run.recorder->RenderUntil(run.scene.Time().unscaledTime);
    // Everything the frame wrote is committed together, so a kill never splits a purchase (on
    // the web the page then copies the committed save into IndexedDB, after the frame).
    LocalSave::EndFrame([&run] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - run.wallStart).count();
    });
    if (run.window) {
        const bool lastFrame = run.bounded && run.frame + 1 == run.frameCount;
        if (!run.window->Draw(run.scene, lastFrame ? run.screenshot : std::string()))
            run.unwritten.push_back(run.screenshot);
        run.screenshotTaken = run.screenshotTaken || lastFrame;
        const double logic = sample.logicSeconds;
        sample = run.window->LastDraw();
        sample.logicSeconds = logic;
    }
    run.stats.Add(sample);
    ++run.frame;
    return true;
}

int App::Finish() {
    std::ostream& out = *out_;
    std::ostream& err = *err_;
    Running& run = *running_;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - run.wallStart;
    // A run that ended early (script, quit) still leaves the screenshot it was asked for.
    if (run.window && !run.screenshot.empty() && !run.screenshotTaken &&
        !run.window->Draw(run.scene, run.screenshot))
        run.unwritten.push_back(run.screenshot);

    if (run.recorder && !run.recorder->Finish()) run.unwritten.push_back(options_.audioOutPath);
    if (run.bot) run.bot->PrintSummary(run.scene);
    if (run.recording && !run.recording->Finish(run.frame)) run.unwritten.push_back(options_.recordPath);
    if (run.trace && !run.trace->Finish()) run.unwritten.push_back(options_.tracePath);
    if (!options_.dumpScenePath.empty() &&
        !devtools::SceneDump::Write(devtools::SceneDump::Nodes(run.scene, run.input->screenSize),
                                    options_.dumpScenePath))
        run.unwritten.push_back(options_.dumpScenePath);
    if (!options_.dumpUiPath.empty() &&
        !devtools::SceneDump::Write(devtools::SceneDump::Interface(run.scene, run.input->screenSize),
                                    options_.dumpUiPath))
        run.unwritten.push_back(options_.dumpUiPath);
    if (run.offscreenShot &&
        std::find(run.unwritten.begin(), run.unwritten.end(), run.screenshot) == run.unwritten.end())
        out << "cocoaloop: no display here; ran offscreen and wrote a screenshot to " << run.screenshot
            << std::endl;

    const std::string summary = fmt::format("cocoaloop: {} frames, {:.2f} game seconds, {:.2f} wall seconds",
                                            run.frame, run.scene.Time().time, wall.count());
    const std::vector<std::string> unwritten = run.unwritten;
    const std::string stats = options_.stats ? run.stats.Line() : std::string();
    // Everything up to the last frame; what the scene's teardown still writes is committed as
    // the store closes.
    const bool saved = run.store->Commit();
    const std::string saveFile = run.saveFile.string();
    const int scriptErrorLine = run.script ? run.script->ErrorLine() : 0;
    const std::string scriptError = run.script ? run.script->Error() : std::string();
    // The game, its window and then the save close here, before the summary: whatever the
    // game wrote while closing is in the file by the time the run reports.
    running_.reset();

    if (scriptErrorLine != 0) {
        err << "cocoaloop: script " << options_.scriptPath << " line " << scriptErrorLine << ": "
            << scriptError << "\n";
        return CannotStart;
    }
    // Whoever asked for a file relies on it: a run that could not write one has not succeeded.
    for (const std::string& path : unwritten) err << "cocoaloop: cannot write " << path << "\n";
    if (!saved) err << "cocoaloop: progress cannot be saved to " << saveFile << "\n";
    if (!unwritten.empty() || !saved) return OutputNotWritten;
    if (!stats.empty()) out << stats << std::endl;
    out << summary << std::endl;
    return 0;
}

int App::Main(int argc, const char* const* argv, GameInstaller installer) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    AppOptionsParse parse = AppOptions::Parse(args);
    if (!parse.options) {
        (parse.exitCode == 0 ? std::cout : std::cerr) << parse.message << std::flush;
        return parse.exitCode;
    }
    auto app = std::make_unique<App>(std::move(*parse.options));
    app->SetGameInstaller(std::move(installer));
    const int code = app->Run(std::cout, std::cerr);
    // The platform plays the frames from here on (the browser): the game lives as long as the page.
    if (code == engine::MainLoop::Scheduled) {
        app.release();
        return 0;
    }
    return code;
}

}  // namespace app
