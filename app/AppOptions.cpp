/*
 * Turns a command line into a filled AppOptions, or into a message and an exit code when the
 * program should not run. Parse makes a local AppOptions, has Declare bind each flag to its
 * fields, then lets CLI11 walk the arguments and write through those bindings. A rule about one
 * flag's value sits in that flag's callback or check, while rules between flags are excludes()
 * links or the replay block that runs after parsing. Each refusal is a CLI11 exception that Parse
 * catches and turns into its result.
 */
#include "app/AppOptions.h"

#include <cctype>
#include <string_view>

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>

#include "sdkbundle/AdManager.h"

namespace app {
namespace {

// Equal to App::CannotStart, so a shell sees the same code for a bad command line and for a run
// that could not start; the two constants are not linked.
constexpr int BadCommandLine = 2;

// Plain decimal digits only: CLI11's own integer reading takes "-1" for a huge unsigned
// number and "010" for eight.
template <typename T>
T ParseDecimal(const std::string& text, const char* flag) {
    T value{};
    const char* end = text.data() + text.size();
    // from_chars stops at the first character it cannot use: "12x" yields 12 with `last` at the x,
    // hence the comparison with `end`. A number too large for T is reported through `ec`. For a
    // signed T it would accept "-5", so the sign is tested separately.
    const auto [last, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || last != end || text[0] == '+' || text[0] == '-')
        throw CLI::ValidationError(flag,
                                   fmt::format("expects a whole number of 0 or more, not \"{}\"", text));
    return value;
}

}  // namespace

int64_t AppOptions::FrameCount() const {
    // A frame count wins over seconds if a caller has set both fields. For seconds, 0.06 is 3.6
    // frames and gives 4, a quotient of 3.0000000001 still gives 3, and 0 gives 0.
    if (frames) return *frames;
    // The small margin keeps a whole number of frames' worth of seconds from gaining a frame.
    if (seconds) return static_cast<int64_t>(std::ceil(*seconds / FrameSeconds - 1e-6));
    return DefaultFrames;
}

// The bindings hold references into this object and the callbacks hold `this`, so it must stay in
// place until the parse is over. A flag that is not given leaves its field at the default.
void AppOptions::Declare(CLI::App& cli) {
    cli.add_flag("--headless", headless, "Run without a window");
    // Taken as text so that ParseDecimal sees exactly what was typed; the pointer is kept for the
    // exclusion with --seconds.
    auto* framesOption = cli.add_option_function<std::string>(
        "--frames", [this](const std::string& v) { frames = ParseDecimal<int64_t>(v, "--frames"); },
        fmt::format("Frames to run, each {:.4f} game seconds (default {})", FrameSeconds, DefaultFrames));
    framesOption->type_name("N");
    cli.add_option_function<double>(
           "--seconds",
           [this](const double& v) {
               // Written as a negated range so that NaN, which fails both comparisons, is refused
               // too.
               if (!(v >= 0.0 && v <= MaxSeconds))
                   throw CLI::ValidationError("--seconds",
                                              fmt::format("expects 0 to {:g} seconds", MaxSeconds));
               seconds = v;
           },
           "Game seconds to run")
        ->type_name("S")
        ->excludes(framesOption);
    cli.add_option_function<std::string>(
           "--save",
           [this](const std::string& v) {
               // An empty savePath stands for the default location, so an empty argument would
               // otherwise quietly open the user's usual save.
               if (v.empty()) throw CLI::ValidationError("--save", "expects a file path");
               savePath = v;
           },
           "Save file (default: $XDG_DATA_HOME/cocoaloop/progress.db or "
           "~/.local/share/cocoaloop/progress.db)")
        ->type_name("PATH");
    cli.add_option_function<std::string>(
           "--seed", [this](const std::string& v) { seed = ParseDecimal<uint64_t>(v, "--seed"); },
           "Seed of the game's random numbers (default 1)")
        ->type_name("N");
    cli.add_option_function<std::string>(
           "--size",
           [this](const std::string& v) {
               // Digits on both sides of the x: scanf's %d would wrap a huge width into range.
               int w = 0, h = 0;
               // Splits at the first x: "540x960" gives 540 and 960, while in "540x960x2" the
               // second half is "960x2" and fails as a number.
               const size_t x = v.find_first_of("xX");
               const auto whole = [](std::string_view text, int& out) {
                   const char* end = text.data() + text.size();
                   if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
                   const auto [last, ec] = std::from_chars(text.data(), end, out);
                   return ec == std::errc() && last == end;
               };
               // The npos test must come first, since npos + 1 wraps to 0. With an x found, x + 1
               // is at most the length, so "540x" yields an empty half, which is refused, and not
               // an exception from substr.
               const std::string_view text(v);
               if (x == std::string::npos || !whole(text.substr(0, x), w) || !whole(text.substr(x + 1), h) ||
                   w < 64 || h < 64 || w > 16384 || h > 16384)
                   throw CLI::ValidationError("--size", "expects WxH, e.g. 540x960 (64 to 16384 each)");
               windowWidth = w;
               windowHeight = h;
           },
           "Window size in points (default 540x960)")
        ->type_name("WxH");
    cli.add_option("--screenshot", screenshotPath, "Write a PNG of the last frame drawn")->type_name("PATH");
    cli.add_option("--dump-ui", dumpUiPath, "Write every interface node as JSON at exit")->type_name("PATH");
    cli.add_option("--dump-scene", dumpScenePath, "Write every scene node as JSON at exit")
        ->type_name("PATH");
    cli.add_option("--audio-out", audioOutPath,
                   "Render the game's mixed sound offline into a 16-bit stereo WAV file")
        ->type_name("FILE.wav");
    auto* scriptOption =
        cli.add_option_function<std::string>(
               "--script",
               [this](const std::string& v) {
                   // App reads an empty scriptPath as no script, so the run would start without
                   // the input it was asked to play.
                   if (v.empty()) throw CLI::ValidationError("--script", "expects a file path");
                   scriptPath = v;
               },
               "Play timed input from FILE (wait, down, drag, up, stick, walkto, tap, ads, quit)")
            ->type_name("FILE");
    auto* autoplayOption =
        cli.add_flag("--autoplay", autoplay, "A bot plays the game (until the second world is entered)")
            ->excludes(scriptOption);
    cli.add_option("--record", recordPath, "Record the run's seed, options and input for --replay")
        ->type_name("FILE");
    auto* replayOption = cli.add_option("--replay", replayPath,
                                        "Play a recorded run back headless (needs --save PATH of a new file)")
                             ->type_name("FILE");
    // A replay's input comes from its record, so no second source may drive the same run.
    replayOption->excludes(scriptOption)->excludes(autoplayOption);
    cli.add_option("--trace", tracePath, "Write a JSON line per purchase and per game minute")
        ->type_name("FILE");
    cli.add_option_function<std::string>(
           "--ads",
           [this](const std::string& v) {
               // App ignores a word that ParseMode does not know, so a misspelt mode has to be
               // refused here.
               const auto mode = AdManager::ParseMode(v);
               if (!mode) throw CLI::ValidationError("--ads", "expects ready, never or instant");
               adMode = AdManager::ModeName(*mode);
           },
           "Ad network: ready (ads load and show), never (no ad ever loads), instant (rewards at once)")
        ->type_name("MODE");
    cli.add_flag("--stats", stats,
                 "At exit, print draw calls, triangles and instances per frame, the frame time split "
                 "and peak memory");
    cli.add_flag("--debug", debug, "Show the HUD's Log button, which opens the in-game log viewer");
    cli.add_flag("--screenshot-if-offscreen", screenshotIfOffscreen,
                 "With no display, write the last frame beside the save and say where");
    cli.add_option("--log-level", logLevel, "Lowest log level printed (default info)")
        ->type_name("LEVEL")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "warning", "error", "critical", "off"}));
}

AppOptionsParse AppOptions::Parse(const std::vector<std::string>& args) {
    AppOptions options;
    CLI::App cli("Cocoa Loop: a chocolate business from cocoa tree to cashier.", "cocoaloop");
    options.Declare(cli);
    // CLI11 takes a vector of arguments last one first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
        // A replay repeats the recorded run: its seed, ads, length and input come from the file.
        if (!options.replayPath.empty()) {
            // Counts the flags given instead of comparing fields, because "--seed 1" leaves the
            // same value as no --seed at all.
            for (const char* flag : {"--frames", "--seconds", "--seed", "--ads", "--record", "--size"})
                if (cli.count(flag) > 0)
                    throw CLI::ValidationError("--replay", fmt::format("takes {} from the file, not {}",
                                                                       std::string(flag).substr(2), flag));
            if (options.savePath.empty())
                throw CLI::ValidationError("--replay", "needs --save PATH (a file that does not exist yet)");
            // With no window opened, live pointer or key input cannot mix with the recorded input.
            options.headless = true;
        }
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so its handler must stay first; otherwise --help
        // would end as a bad command line.
        return {std::nullopt, 0, cli.help()};
    } catch (const CLI::ParseError& e) {
        return {std::nullopt, BadCommandLine, fmt::format("cocoaloop: {}\n{}", e.what(), cli.help())};
    }
    return {options, 0, {}};
}

}  // namespace app
