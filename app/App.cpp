#include "app/App.h"

#include <fmt/format.h>

#include <chrono>
#include <csignal>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/store/SaveLocation.h"
#include "engine/store/SqliteStore.h"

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

}  // namespace

App::App(AppOptions options) : options_(std::move(options)) {}

void App::SetGameInstaller(GameInstaller installer) {
    installGame_ = std::move(installer);
}

int App::Run(std::ostream& out, std::ostream& err) {
    if (!options_.logLevel.empty()) engine::Log::SetLevel(options_.logLevel);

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
    engine::SqliteStoreOpening opening = engine::SqliteStore::Open(location.file);
    if (!opening.store) {
        err << "cocoaloop: " << opening.error << "\n";
        return CannotStart;
    }
    engine::Log::Infof("save file: {}", location.file.string());

    if (!options_.headless) out << "cocoaloop: the window comes later; running headless" << std::endl;

    engine::Random::Seed(options_.seed);
    // Declared after the store: the scene, and every behaviour that may still save, goes first.
    engine::Scene scene;
    if (installGame_) installGame_(scene, *opening.store);

    StopOnSignal stopOnSignal;
    const int64_t frameCount = options_.FrameCount();
    const auto wallStart = std::chrono::steady_clock::now();
    int64_t frame = 0;
    for (; frame < frameCount && !g_stopRequested; ++frame)
        scene.Step(static_cast<float>(AppOptions::FrameSeconds));
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;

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
