#pragma once
#include <functional>
#include <iosfwd>
#include <memory>

#include "app/AppOptions.h"

namespace engine {
class KeyValueStore;
class Scene;
}  // namespace engine

namespace app {

/// One run of the game: opens the save, installs the game into a fresh scene and runs the
/// frame loop for the frames the options ask, then prints one summary line.
class App {
public:
    /// Builds the game into the scene once the save is open; the store outlives the scene.
    using GameInstaller = std::function<void(engine::Scene& scene, engine::KeyValueStore& store)>;

    /// Exit code of a run that could not start (bad command line, unusable save location).
    static constexpr int CannotStart = 2;
    /// Exit code of a run that played but could not write an output it was asked for, or could
    /// not save its progress by the end.
    static constexpr int OutputNotWritten = 1;
    /// Folder of the save under the user's data folder, and the save file's name.
    static constexpr const char* SaveFolder = "cocoaloop";
    static constexpr const char* SaveFileName = "progress.db";

    /// The one place where the game enters the scene. Without an installer the scene stays empty.
    void SetGameInstaller(GameInstaller installer);

    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// Runs to the end and returns the process exit code. Output goes to `out`; the reason a run
    /// cannot start goes to `err` as one line. Where the platform plays the frames after this
    /// returns (the browser), it returns engine::MainLoop::Scheduled and this App, with both
    /// streams, must stay alive for the frames.
    int Run(std::ostream& out, std::ostream& err);

    /// The whole program: reads the command line, then runs with `installer`.
    static int Main(int argc, const char* const* argv, GameInstaller installer);

private:
    struct Running;

    /// Opens the save and the window and installs the game; false, with `exitCode_` set, when
    /// the run cannot start.
    bool Start();
    /// Plays one frame; false when the run is over.
    bool Frame();
    /// Writes what was asked for at exit, prints the summary and closes the run; the exit code.
    int Finish();

    AppOptions options_;
    GameInstaller installGame_;
    std::unique_ptr<Running> running_;
    std::ostream* out_ = nullptr;
    std::ostream* err_ = nullptr;
    int exitCode_ = 0;
};

}  // namespace app
