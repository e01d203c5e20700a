#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <string>

#include "framework/EventMgr.h"

/// Analytics side of the advertising bundle. Events are appended, one JSON object per line
/// ({"t": game seconds, "event": name, "props": {...}}), to "analytics.jsonl" in the data
/// folder the app names (beside the save). Without a folder nothing is written; a folder that
/// cannot be written is logged once and the game carries on. The log never grows past
/// MaxAnalyticsBytes: a line that would take it further first moves it to "analytics.jsonl.1"
/// (replacing the one before), so at most two files of events are kept.
class SDKBundle {
public:
    /// File name of the event log inside the data folder.
    static constexpr const char* AnalyticsFileName = "analytics.jsonl";
    /// Largest size of the event log, bytes (four game hours of a grown business or more).
    static constexpr uintmax_t MaxAnalyticsBytes = 256u << 10;

    /// Play has started at `level` (the HUD reports "1" when it opens): recorded as the event
    /// "game_started"; the interstitial interval starts counting, and so does the save's play
    /// time towards its first interstitial.
    static void OnGameStarted(const std::string& level);
    /// Records the event `name` with its properties (integers, booleans, floats, strings;
    /// anything else is written as null).
    static void SetEvent(const std::string& name, const EventProperties& props);

    /// An event's properties as the log writes them (a type it cannot spell becomes null).
    static nlohmann::ordered_json PropertiesJson(const EventProperties& props);

    /// The folder events are written to; empty stops writing.
    static void SetDataFolder(const std::filesystem::path& folder);
    /// The event log's path, or empty without a data folder.
    static std::filesystem::path AnalyticsFile();
};
