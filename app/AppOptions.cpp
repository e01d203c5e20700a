#include "app/AppOptions.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>

namespace app {
namespace {

constexpr int BadCommandLine = 2;

// Plain decimal digits only: CLI11's own integer reading takes "-1" for a huge unsigned
// number and "010" for eight.
template <typename T>
T ParseDecimal(const std::string& text, const char* flag) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [last, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || last != end || text[0] == '+' || text[0] == '-')
        throw CLI::ValidationError(flag,
                                   fmt::format("expects a whole number of 0 or more, not \"{}\"", text));
    return value;
}

}  // namespace

int64_t AppOptions::FrameCount() const {
    if (frames) return *frames;
    // The small margin keeps a whole number of frames' worth of seconds from gaining a frame.
    if (seconds) return static_cast<int64_t>(std::ceil(*seconds / FrameSeconds - 1e-6));
    return DefaultFrames;
}

void AppOptions::Declare(CLI::App& cli) {
    cli.add_flag("--headless", headless, "Run without a window");
    auto* framesOption = cli.add_option_function<std::string>(
        "--frames", [this](const std::string& v) { frames = ParseDecimal<int64_t>(v, "--frames"); },
        fmt::format("Frames to run, each {:.4f} game seconds (default {})", FrameSeconds, DefaultFrames));
    framesOption->type_name("N");
    cli.add_option_function<double>(
           "--seconds",
           [this](const double& v) {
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
    } catch (const CLI::CallForHelp&) {
        return {std::nullopt, 0, cli.help()};
    } catch (const CLI::ParseError& e) {
        return {std::nullopt, BadCommandLine, fmt::format("cocoaloop: {}\n{}", e.what(), cli.help())};
    }
    return {options, 0, {}};
}

}  // namespace app
