#include "sdkbundle/SDKBundle.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "sdkbundle/AdNetwork.h"

namespace {

std::filesystem::path g_folder;
bool g_writeFailureLogged = false;
bool g_rotateFailureLogged = false;
bool g_unknownTypeLogged = false;

/// A property value as JSON; null for a type the log cannot spell.
nlohmann::ordered_json ValueOf(const std::any& value) {
    if (const auto* v = std::any_cast<int>(&value)) return *v;
    if (const auto* v = std::any_cast<int64_t>(&value)) return *v;
    if (const auto* v = std::any_cast<unsigned>(&value)) return *v;
    if (const auto* v = std::any_cast<bool>(&value)) return *v;
    if (const auto* v = std::any_cast<float>(&value)) return *v;
    if (const auto* v = std::any_cast<double>(&value)) return *v;
    if (const auto* v = std::any_cast<std::string>(&value)) return *v;
    if (const auto* v = std::any_cast<const char*>(&value)) return *v ? nlohmann::ordered_json(*v) : nullptr;
    if (!g_unknownTypeLogged) {
        g_unknownTypeLogged = true;
        engine::Log::Warningf("analytics: a property of type {} is written as null", value.type().name());
    }
    return nullptr;
}

void Append(const std::string& name, const nlohmann::ordered_json& props) {
    if (g_folder.empty()) return;
    const engine::Scene* scene = engine::Scene::Current();
    nlohmann::ordered_json line;
    line["t"] = scene ? scene->Time().time : 0.0;
    line["event"] = name;
    line["props"] = props.is_null() ? nlohmann::ordered_json::object() : props;
    const std::string text = line.dump() + '\n';
    const std::filesystem::path file = SDKBundle::AnalyticsFile();
    // The log is kept to two files of at most MaxAnalyticsBytes: the current one and the one
    // before it. A file that cannot be set aside is started anew rather than left to grow.
    std::ios::openmode mode = std::ios::app | std::ios::binary;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size + text.size() > SDKBundle::MaxAnalyticsBytes) {
        std::filesystem::path previous = file;
        previous += ".1";
        std::filesystem::rename(file, previous, ec);
        if (ec) {
            mode = std::ios::trunc | std::ios::binary;
            if (!g_rotateFailureLogged) {
                g_rotateFailureLogged = true;
                engine::Log::Errorf("analytics: cannot move {} aside ({}); starting it anew", file.string(),
                                    ec.message());
            }
        }
    }
    // Opened per event: a line is on disk as soon as the event happens, and a folder that comes
    // back (a removable card) works again without a restart.
    std::ofstream out(file, mode);
    if (out) out << text << std::flush;
    if (!out && !g_writeFailureLogged) {
        g_writeFailureLogged = true;
        engine::Log::Errorf("analytics: cannot write {}", SDKBundle::AnalyticsFile().string());
    }
}

}  // namespace

void SDKBundle::OnGameStarted(const std::string& level) {
    engine::Log::Infof("SDKBundle: game started at level {}", level);
    AdNetwork& network = AdNetwork::Instance();
    network.LoadPlayTime();
    network.RestartInterval();
    // From now on every frame of play counts towards the save's grace.
    AdNetworkTicker::Ensure();
    Append("game_started", {{"level", level}});
}

namespace {
// The framework's analytics front knows no service of its own: the bundle plugs itself in.
[[maybe_unused]] const bool kSinkInstalled = (EventMgr::SetSink(&SDKBundle::SetEvent), true);
}  // namespace

nlohmann::ordered_json SDKBundle::PropertiesJson(const EventProperties& props) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : props) values[key] = ValueOf(value);
    return values;
}

void SDKBundle::SetEvent(const std::string& name, const EventProperties& props) {
    if (g_folder.empty()) return;
    Append(name, PropertiesJson(props));
}

void SDKBundle::SetDataFolder(const std::filesystem::path& folder) {
    g_folder = folder;
    g_writeFailureLogged = false;
    g_rotateFailureLogged = false;
}

std::filesystem::path SDKBundle::AnalyticsFile() {
    return g_folder.empty() ? std::filesystem::path() : g_folder / AnalyticsFileName;
}
