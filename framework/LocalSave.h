#pragma once
#include <string>

#include "engine/store/KeyValueStore.h"
#include "framework/EnumNames.h"

/// Static front of the persistent key-value store. Booleans are stored as 1/0 and read back
/// true only for exactly 1. Without an installed store reads give the default and writes are
/// dropped (logged once).
class LocalSave {
public:
    /// Installs the store every call forwards to (not owned; null uninstalls).
    static void SetStore(engine::KeyValueStore* store);
    /// The installed store, or null.
    static engine::KeyValueStore* Store();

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

private:
    static engine::KeyValueStore* Use();
};
