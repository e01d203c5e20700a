#pragma once
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/store/KeyValueStore.h"

namespace engine {

/// A key-value store kept in memory only: for tests and for runs that must leave no trace.
class MemoryStore : public KeyValueStore {
public:
    int GetInt(const std::string& key, int fallback) const override;
    void SetInt(const std::string& key, int value) override;
    float GetFloat(const std::string& key, float fallback) const override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& fallback) const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

private:
    template <typename T>
    T Get(const std::string& key, const T& fallback) const;

    std::unordered_map<std::string, std::variant<int, float, std::string>> values_;
};

}  // namespace engine
