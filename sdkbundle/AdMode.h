#pragma once
#include <optional>
#include <string>

/// How the simulated ad network behaves (chosen on the command line or by a script).
enum class AdMode {
    Ready,    ///< rewarded ads show a countdown window; interstitials show at most once per interval
    Never,    ///< no ad is ever loaded: rewarded ads are never ready, interstitials are dropped
    Instant,  ///< rewarded ads complete on the next frame without a window; interstitials are dropped
};

/// "ready", "never" or "instant" (any letter case); nothing for another word. Apart from the
/// ad bundle itself, so that readers of command lines and scripts need nothing else of it.
std::optional<AdMode> ParseAdMode(const std::string& text);
/// The mode's name as ParseAdMode reads it.
const char* AdModeName(AdMode mode);
