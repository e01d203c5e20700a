#pragma once
#include <fmt/format.h>

#include <string>
#include <string_view>

#include "engine/core/LogRing.h"

namespace engine {

/// Game-wide logging: spdlog to stderr plus a ring buffer for the in-game viewer.
class Log {
public:
    /// Sets the lowest level printed: "trace", "debug", "info", "warn", "error", "critical", "off".
    /// Returns false for an unknown name (the level is left unchanged).
    static bool SetLevel(std::string_view level);
    static void Debug(std::string_view text);
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

    template <typename... Args>
    static void Infof(fmt::format_string<Args...> f, Args&&... args) {
        Info(fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warningf(fmt::format_string<Args...> f, Args&&... args) {
        Warning(fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Errorf(fmt::format_string<Args...> f, Args&&... args) {
        Error(fmt::format(f, std::forward<Args>(args)...));
    }

    /// `bytes` made safe for one log line: printable ASCII is kept (a backslash doubled), every
    /// other byte, line breaks and bytes above 0x7f included, becomes "\xNN". For text that
    /// comes from files the game did not write itself, or that may be damaged.
    static std::string Printable(std::string_view bytes);

    /// The kept recent lines (every level, whatever the printed level is).
    static LogRing& Ring();
};

}  // namespace engine
