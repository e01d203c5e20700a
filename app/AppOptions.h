#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace app {

struct AppOptionsParse;

/// What the command line asks of a run. Each flag is one field here and one declaration in
/// Declare; checks that need several flags go in Parse after the command line is read.
class AppOptions {
public:
    /// Simulated length of one frame in a fixed-step run, seconds.
    static constexpr double FrameSeconds = 1.0 / 60.0;
    /// Frames of a run given neither --frames nor --seconds: ten seconds of play.
    static constexpr int64_t DefaultFrames = 600;
    /// Longest --seconds accepted (about 115 days), so the frame count cannot overflow.
    static constexpr double MaxSeconds = 1e7;

    bool headless = false;          ///< --headless: no window
    std::optional<int64_t> frames;  ///< --frames N: frames to run
    std::optional<double> seconds;  ///< --seconds S: game seconds to run
    std::string savePath;           ///< --save PATH: save file; empty means the default location
    uint64_t seed = 1;              ///< --seed N: seed of the random stream
    std::string logLevel;           ///< --log-level LEVEL: lowest level printed; empty keeps the default
    int windowWidth = 540;          ///< --size WxH: window size in points (portrait by default)
    int windowHeight = 960;
    std::string screenshotPath;  ///< --screenshot PATH: PNG of the last frame drawn
    std::string dumpUiPath;      ///< --dump-ui PATH: JSON of every interface node at exit
    std::string dumpScenePath;   ///< --dump-scene PATH: JSON of every scene node at exit
    /// --audio-out FILE.wav: the mixed sound of the run, rendered offline frame by frame (game
    /// time, so a headless run of any speed records what a player would have heard).
    std::string audioOutPath;
    /// --script FILE: timed input played into the game. Without --frames or --seconds the run
    /// ends when the script has played out.
    std::string scriptPath;
    std::string adMode = "ready";  ///< --ads ready|never|instant: how the ad network behaves
    /// --record FILE: write what the run needs to repeat itself (seed, ad mode, screen size,
    /// every input with its frame) for --replay.
    std::string recordPath;
    /// --replay FILE: play a recorded run back headless, with the file's seed, ad mode, screen
    /// and length, into a save that does not exist yet.
    std::string replayPath;
    /// --trace FILE: a JSON line per purchase and per game minute (tools/economy-report).
    std::string tracePath;
    /// --autoplay: a bot plays the game through the joystick and the HUD. Without --frames
    /// or --seconds it plays until the second world is bought and entered.
    bool autoplay = false;
    bool stats = false;  ///< --stats: a line of frame statistics at exit
    bool debug = false;  ///< --debug: the HUD shows its "Log" button (the log viewer)
    /// --screenshot-if-offscreen: a run that finds no display writes its last frame beside
    /// the save and says where (what `make run` asks for on such a machine).
    bool screenshotIfOffscreen = false;

    /// Frames the run lasts: --frames, else --seconds rounded up to whole frames, else DefaultFrames.
    int64_t FrameCount() const;
    /// Whether --frames or --seconds bounds the run (a window otherwise runs until closed).
    bool HasFrameLimit() const { return frames.has_value() || seconds.has_value(); }

    /// Reads a command line (without the program name). Never throws and never prints.
    static AppOptionsParse Parse(const std::vector<std::string>& args);

private:
    void Declare(CLI::App& cli);
};

/// The outcome of reading a command line.
struct AppOptionsParse {
    std::optional<AppOptions> options;  ///< set when the game should run
    int exitCode = 0;                   ///< when not running: 0 after --help, 2 for a bad command line
    std::string message;                ///< help (for stdout) or error and usage (for stderr)
};

}  // namespace app
