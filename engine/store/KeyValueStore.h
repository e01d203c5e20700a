#pragma once
#include <string>

namespace engine {

/// Persistent key-value store of integers, floats and strings by key. A write is read back at
/// once by every later read of the same store; it becomes durable at the next Commit, together
/// with every other write made since the last one, so that the file only ever holds the state
/// after some whole Commit. Reading a key of another type gives the fallback.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual int GetInt(const std::string& key, int fallback) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual float GetFloat(const std::string& key, float fallback) const = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& fallback) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    /// Makes every write since the last successful Commit durable, all or none. Returns false
    /// when that failed: the writes stay readable and pending, and the next Commit tries again.
    /// A store kept only in memory has nothing to make durable.
    virtual bool Commit() { return true; }
};

}  // namespace engine
