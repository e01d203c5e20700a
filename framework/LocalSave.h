#pragma once
#include <functional>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "framework/EnumNames.h"

/// Static front of the persistent key-value store the current game object holds (GameContext).
/// Booleans are stored as 1/0 and read back true only for exactly 1. Without an installed store
/// (or without a game object) reads give the default and writes are dropped (logged once).
///
/// Writes are read back at once; EndFrame, called once after every frame, commits all of one
/// frame's writes together, so a purchase that writes several keys is saved whole or not at all.
class LocalSave {
public:
    /// Seconds before the first retry of a failed commit; each further failure doubles the
    /// pause up to RetryMaxSeconds, so a disk that stays full costs no frame rate.
    static constexpr double RetryFirstSeconds = 1.0;
    static constexpr double RetryMaxSeconds = 16.0;

    /// Installs the store every call forwards to into the current game object, with fresh commit
    /// state (not owned; null uninstalls). Without a game object only null may be installed.
    static void SetStore(engine::KeyValueStore* store);
    /// The installed store, or null.
    static engine::KeyValueStore* Store();

    /// The stored integer, or `defaultValue`. A number that feeds arithmetic or indexing is
    /// read through SavedInt, which keeps it within its range.
    static int GetInt(const std::string& key, int defaultValue);
    static void SetInt(const std::string& key, int value);
    /// Same, keyed by an enumerator's name (for example "GameTimes").
    template <NamedEnum E>
    static int GetInt(E key, int defaultValue) {
        return GetInt(ToString(key), defaultValue);
    }
    template <NamedEnum E>
    static void SetInt(E key, int value) {
        SetInt(ToString(key), value);
    }
    static bool GetBool(const std::string& key, bool defaultValue);
    static void SetBool(const std::string& key, bool value);
    static float GetFloat(const std::string& key, float defaultValue);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteAll();
    /// Whether nothing has warned about `key` yet since the store was installed; from now on
    /// it has. Keeps a bad saved value to one warning however often it is loaded.
    static bool FirstWarning(const std::string& key);

    /// Ends a frame at `nowSeconds` (a steady clock): commits the writes made since the last
    /// commit. After a failed commit the next try waits for the retry pause; writes keep
    /// collecting meanwhile and are committed together. Returns whether nothing is left unsaved.
    static bool EndFrame(double nowSeconds);
    /// The same with the clock read only when a retry needs the time (a frame that commits,
    /// or has nothing to commit, never reads it).
    static bool EndFrame(const std::function<double()>& clock);
    /// Whether the last commit failed and changes are waiting (the HUD shows a notice then).
    static bool SaveFailing();

private:
    static engine::KeyValueStore* Use();
};
