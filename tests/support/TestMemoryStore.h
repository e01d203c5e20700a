#pragma once
#include <map>
#include <string>
#include <variant>

#include "engine/store/KeyValueStore.h"

/// In-memory store for tests, until the engine's own in-memory backend is available. A key
/// holds one typed value; reading it as another type gives the fallback, like the real store.
class TestMemoryStore : public engine::KeyValueStore {
public:
    int GetInt(const std::string& key, int fallback) const override { return Read<int>(key, fallback); }
    void SetInt(const std::string& key, int value) override { values_[key] = value; }
    float GetFloat(const std::string& key, float fallback) const override {
        return Read<float>(key, fallback);
    }
    void SetFloat(const std::string& key, float value) override { values_[key] = value; }
    std::string GetString(const std::string& key, const std::string& fallback) const override {
        return Read<std::string>(key, fallback);
    }
    void SetString(const std::string& key, const std::string& value) override { values_[key] = value; }
    bool HasKey(const std::string& key) const override { return values_.count(key) > 0; }
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    void DeleteAll() override { values_.clear(); }
    size_t Size() const { return values_.size(); }

private:
    template <typename T>
    T Read(const std::string& key, const T& fallback) const {
        auto it = values_.find(key);
        if (it == values_.end()) return fallback;
        const T* v = std::get_if<T>(&it->second);
        return v ? *v : fallback;
    }
    std::map<std::string, std::variant<int, float, std::string>> values_;
};
