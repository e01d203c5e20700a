/*
 * Passes log text to one spdlog logger, built on first use, which feeds two sinks: stderr, from
 * info up until SetLevel changes it, and a ring of the last 1024 lines at every level. The ring
 * stores the bare text, without the time and level prefix. The log functions escape nothing
 * themselves; Printable is a separate step.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>

namespace engine {
namespace {

class RingSink : public spdlog::sinks::base_sink<std::mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        Log::Ring().Push(static_cast<int>(msg.level), std::string(msg.payload.begin(), msg.payload.end()));
    }
    void flush_() override {}
};

spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console->set_level(spdlog::level::info);
        auto ring = std::make_shared<RingSink>();
        ring->set_level(spdlog::level::trace);
        auto l = std::make_shared<spdlog::logger>("cocoa", spdlog::sinks_init_list{console, ring});
        l->set_level(spdlog::level::trace);
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        return l;
    }();
    return *logger;
}

}  // namespace

std::string Log::Printable(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        // Where char is signed, 0xe9 would be negative; as unsigned it becomes "\xe9".
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\\')
            out += "\\\\";
        else if (byte >= 0x20 && byte < 0x7f)
            out += c;
        else
            out += fmt::format("\\x{:02x}", byte);
    }
    return out;
}

LogRing& Log::Ring() {
    static LogRing ring(1024);
    return ring;
}

bool Log::SetLevel(std::string_view level) {
    const auto parsed = spdlog::level::from_str(std::string(level));
    // from_str returns off for names it doesn't know, so off counts only when asked for by name.
    if (parsed == spdlog::level::off && level != "off") return false;
    // The front sink is stderr because Logger lists it first; swapping them would filter the ring
    // instead.
    Logger().sinks().front()->set_level(parsed);
    return true;
}

void Log::Debug(std::string_view text) {
    // Passed as an argument, so braces in the text are not parsed as a format.
    Logger().debug("{}", text);
}
void Log::Info(std::string_view text) {
    Logger().info("{}", text);
}
void Log::Warning(std::string_view text) {
    Logger().warn("{}", text);
}
void Log::Error(std::string_view text) {
    Logger().error("{}", text);
}

}  // namespace engine
