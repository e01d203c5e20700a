#include "app/App.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <thread>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/EconomyTrace.h"
#include "app/InputRecord.h"
#include "app/SceneDump.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/WindowLoop.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/InputState.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/store/SaveLocation.h"
#include "engine/store/SqliteStore.h"
#include "engine/ui/UiSystem.h"
#include "framework/LocalSave.h"
#include "player/PlayerMgr.h"
#include "sdkbundle/AdManager.h"
#include "sdkbundle/SDKBundle.h"

namespace app {
namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

void RequestStop(int) {
    g_stopRequested = 1;
}

/// Ends the run at the next frame boundary on Ctrl+C or a polite kill, so the summary is
/// printed and the save closed cleanly; restores the previous handlers when done.
class StopOnSignal {
public:
    StopOnSignal() {
        g_stopRequested = 0;
        previousInt_ = std::signal(SIGINT, RequestStop);
        previousTerm_ = std::signal(SIGTERM, RequestStop);
    }
    ~StopOnSignal() {
        std::signal(SIGINT, previousInt_);
        std::signal(SIGTERM, previousTerm_);
    }
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

private:
    void (*previousInt_)(int) = SIG_DFL;
    void (*previousTerm_)(int) = SIG_DFL;
};

std::optional<glm::vec3> PlayerPosition() {
    if (engine::Node* player = PlayerMgr::Instance().Player.Get()) return player->Position();
    return std::nullopt;
}

void SetAdMode(const std::string& word) {
    if (const auto mode = AdManager::ParseMode(word)) AdManager::SetMode(*mode);
}

}  // namespace

App::App(AppOptions options) : options_(std::move(options)) {}

void App::SetGameInstaller(GameInstaller installer) {
    installGame_ = std::move(installer);
}

int App::Run(std::ostream& out, std::ostream& err) {
    if (!options_.logLevel.empty()) engine::Log::SetLevel(options_.logLevel);

    // The frame about to step; input sources note changes of the ad mode against it.
    int64_t frame = 0;
    std::optional<InputRecorder> recording;
    auto setAdMode = [&](const std::string& word) {
        SetAdMode(word);
        if (recording) recording->AdMode(frame, word);
    };

    std::optional<InputReplayer> replay;
    if (!options_.replayPath.empty()) {
        InputRecordLoad load = InputRecord::Load(options_.replayPath);
        if (!load.record) {
            err << "cocoaloop: replay " << options_.replayPath;
            if (load.errorLine > 0) err << " line " << load.errorLine;
            err << ": " << load.error << "\n";
            return CannotStart;
        }
        if (!load.record->freshSave)
            engine::Log::Warning(
                "replay: the run was recorded on an existing save; played on a new one it may differ");
        replay.emplace(std::move(*load.record));
    }

    std::optional<ScriptRunner> script;
    if (!options_.scriptPath.empty()) {
        ScriptParse parse = Script::Load(options_.scriptPath);
        if (!parse.script) {
            err << "cocoaloop: script " << options_.scriptPath;
            if (parse.errorLine > 0) err << " line " << parse.errorLine;
            err << ": " << parse.error << "\n";
            return CannotStart;
        }
        script.emplace(std::move(*parse.script), ScriptRunner::Hooks{PlayerPosition, nullptr, setAdMode});
    }

    const auto location = engine::SaveLocation::FromEnvironment(options_.savePath, SaveFolder, SaveFileName);
    if (!location.error.empty()) {
        err << "cocoaloop: " << location.error << " (pass --save PATH)\n";
        return CannotStart;
    }
    if (const std::string problem = engine::SaveLocation::CreateParentFolders(location.file);
        !problem.empty()) {
        err << "cocoaloop: " << problem << "\n";
        return CannotStart;
    }
    std::error_code ignored;
    const bool freshSave = !std::filesystem::exists(location.file, ignored);
    if (replay && !freshSave) {
        err << "cocoaloop: replay needs a save that does not exist yet, and " << location.file.string()
            << " exists\n";
        return CannotStart;
    }
    engine::SqliteStoreOpening opening = engine::SqliteStore::Open(location.file);
    if (!opening.store) {
        err << "cocoaloop: " << opening.error << "\n";
        return CannotStart;
    }
    engine::Log::Infof("save file: {}", location.file.string());

    const uint64_t seed = replay ? replay->Record().seed : options_.seed;
    engine::Random::Seed(seed);
    // Between the store and the scene: once the scene (and whatever it saves while it goes) is
    // gone, the game's front no longer points at the store, which commits the rest as it closes.
    struct SaveFrontReset {
        engine::KeyValueStore* store;
        ~SaveFrontReset() {
            if (LocalSave::Store() == store) LocalSave::SetStore(nullptr);
        }
    } saveFrontReset{opening.store.get()};
    // Declared after the store: the scene, and every behaviour that may still save, goes first.
    engine::Scene scene;
    auto& input = scene.GetOrAddSystem<engine::InputState>();
    scene.GetOrAddSystem<engine::UiSystem>();
    std::unique_ptr<WindowLoop> window;
    if (!options_.headless) {
        std::string problem;
        window = WindowLoop::Open(options_.windowWidth, options_.windowHeight, &problem);
        if (!window) {
            err << "cocoaloop: " << problem << "\n";
            return CannotStart;
        }
        window->SetScreenshotFolder(location.file.parent_path().string());
        input.screenSize = window->ViewportSize();
    }
    // Sound: recorded offline when asked, else played on a real window's output device; headless
    // and offscreen runs are silent.
    auto& audio = scene.GetOrAddSystem<engine::AudioSystem>();
    std::optional<engine::AudioRecorder> recorder;
    if (!options_.audioOutPath.empty()) {
        recorder.emplace(audio, options_.audioOutPath);
        if (!recorder->Problem().empty())
            engine::Log::Warning("audio: cannot record: " + recorder->Problem());
    } else if (window && !window->Offscreen()) {
        audio.OpenDefaultDevice();
    }
    if (window && script) {
        WindowLoop* loop = window.get();
        script->SetWindowToViewport([loop](glm::vec2 p) { return loop->WindowToViewport(p); });
    }
    if (replay) input.screenSize = replay->Record().screen;
    const std::string adMode = replay ? replay->Record().adMode : options_.adMode;
    SetAdMode(adMode);
    if (!options_.recordPath.empty()) {
        recording.emplace(options_.recordPath, seed, adMode, input.screenSize, freshSave);
        if (!recording->Problem().empty()) {
            err << "cocoaloop: record " << options_.recordPath << ": " << recording->Problem() << "\n";
            return CannotStart;
        }
    }
    std::optional<EconomyTrace> trace;
    if (!options_.tracePath.empty()) {
        trace.emplace(options_.tracePath);
        if (!trace->Problem().empty()) {
            err << "cocoaloop: trace " << options_.tracePath << ": " << trace->Problem() << "\n";
            return CannotStart;
        }
    }
    // Analytics lines go beside the save, for the length of this run only.
    SDKBundle::SetDataFolder(location.file.parent_path().string());
    struct AnalyticsFolderReset {
        ~AnalyticsFolderReset() { SDKBundle::SetDataFolder(""); }
    } analyticsFolderReset;
    if (installGame_) installGame_(scene, *opening.store);

    // Offscreen and headless runs use fixed frames so that a seed repeats exactly; a window on
    // a display runs on the wall clock until it is closed (or the asked frames are done). A
    // script with neither --frames nor --seconds ends the run once it has played out.
    const bool realTime = window && !window->Offscreen();
    std::optional<AutoPlayer> bot;
    if (options_.autoplay) bot.emplace(out);
    bool botPlaying = bot.has_value();
    const bool untilScriptEnds = (script || bot) && !options_.HasFrameLimit();
    const bool bounded = (!realTime || options_.HasFrameLimit() || replay) && !untilScriptEnds;
    std::string screenshot = options_.screenshotPath;
    if (window && window->Offscreen() && screenshot.empty())
        screenshot = (location.file.parent_path() / "offscreen.png").string();
    bool screenshotTaken = false;
    std::vector<std::string> unwritten;

    StopOnSignal stopOnSignal;
    const int64_t frameCount = replay ? replay->Record().frames : options_.FrameCount();
    const auto wallStart = std::chrono::steady_clock::now();
    auto last = wallStart;
    for (; (!bounded || frame < frameCount) && !g_stopRequested; ++frame) {
        // Kept in double for the script's timers, which add up days of frames without drift.
        double frameSeconds = AppOptions::FrameSeconds;
        if (window) {
            if (window->PollInput(scene).quit) break;
            if (realTime) {
                const auto now = std::chrono::steady_clock::now();
                frameSeconds = std::chrono::duration<double>(now - last).count();
                last = now;
            }
        }
        // The game sets itself up on its first frame; the script plays from the second on, so
        // that the player and the world exist when it starts.
        if (script && frame > 0) {
            if (untilScriptEnds && script->Finished()) break;
            if (!script->BeforeFrame(scene, frameSeconds)) break;
        }
        // The bot plays as the script does; done, it ends a run without a length of its own.
        if (botPlaying && frame > 0 && !bot->BeforeFrame(scene, frameSeconds)) {
            botPlaying = false;
            if (untilScriptEnds) break;
        }
        if (replay) frameSeconds = replay->Frame(frame, input, AppOptions::FrameSeconds, SetAdMode);
        if (recording) recording->Frame(frame, input, frameSeconds, AppOptions::FrameSeconds);
        const float dt = static_cast<float>(frameSeconds);
        scene.Step(dt);
        if (trace) trace->AfterFrame(scene);
        if (recorder) recorder->RenderUntil(scene.Time().unscaledTime);
        // Everything the frame wrote is committed together, so a kill never splits a purchase.
        LocalSave::EndFrame(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
        if (window) {
            const bool lastFrame = bounded && frame + 1 == frameCount;
            if (!window->Draw(scene, lastFrame ? screenshot : std::string())) unwritten.push_back(screenshot);
            screenshotTaken = screenshotTaken || lastFrame;
            // No vertical sync: keep a window from spinning far past what a screen shows.
            if (realTime) std::this_thread::sleep_until(last + std::chrono::microseconds(8000));
        }
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    // A run that ended early (script, quit) still leaves the screenshot it was asked for.
    if (window && !screenshot.empty() && !screenshotTaken && !window->Draw(scene, screenshot))
        unwritten.push_back(screenshot);

    if (recorder && !recorder->Finish()) unwritten.push_back(options_.audioOutPath);
    if (bot) bot->PrintSummary(scene);
    if (recording && !recording->Finish(frame)) unwritten.push_back(options_.recordPath);
    if (trace && !trace->Finish()) unwritten.push_back(options_.tracePath);
    if (!options_.dumpScenePath.empty() && !SceneDump::Write(SceneDump::Nodes(scene), options_.dumpScenePath))
        unwritten.push_back(options_.dumpScenePath);
    if (!options_.dumpUiPath.empty()) {
        auto& ui = scene.GetOrAddSystem<engine::UiSystem>();
        if (!SceneDump::Write(ui.DumpJson(scene, input.screenSize), options_.dumpUiPath))
            unwritten.push_back(options_.dumpUiPath);
    }
    if (window && window->Offscreen() && options_.screenshotPath.empty() &&
        std::find(unwritten.begin(), unwritten.end(), screenshot) == unwritten.end())
        out << "cocoaloop: no display here; ran offscreen and wrote a screenshot to " << screenshot
            << std::endl;

    // Everything up to the last frame; what the scene's teardown still writes is committed as
    // the store closes.
    const bool saved = opening.store->Commit();
    if (script && script->ErrorLine() != 0) {
        err << "cocoaloop: script " << options_.scriptPath << " line " << script->ErrorLine() << ": "
            << script->Error() << "\n";
        return CannotStart;
    }
    // Whoever asked for a file relies on it: a run that could not write one has not succeeded.
    for (const std::string& path : unwritten) err << "cocoaloop: cannot write " << path << "\n";
    if (!saved) err << "cocoaloop: progress cannot be saved to " << location.file.string() << "\n";
    if (!unwritten.empty() || !saved) return OutputNotWritten;
    out << fmt::format("cocoaloop: {} frames, {:.2f} game seconds, {:.2f} wall seconds", frame,
                       scene.Time().time, wall.count())
        << std::endl;
    return 0;
}

int App::Main(int argc, const char* const* argv, GameInstaller installer) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    AppOptionsParse parse = AppOptions::Parse(args);
    if (!parse.options) {
        (parse.exitCode == 0 ? std::cout : std::cerr) << parse.message << std::flush;
        return parse.exitCode;
    }
    App app(std::move(*parse.options));
    app.SetGameInstaller(std::move(installer));
    return app.Run(std::cout, std::cerr);
}

}  // namespace app
