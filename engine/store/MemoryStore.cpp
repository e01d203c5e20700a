/*
 * Keeps all values in one hash map of variants, where a key has a single value whatever its type.
 * A set replaces the old value together with its type, and the three typed getters share one
 * lookup.
 */
#include "engine/store/MemoryStore.h"

namespace engine {

template <typename T>
T MemoryStore::Get(const std::string& key, const T& fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // Nothing is converted: after SetInt on a key, GetFloat finds no float here and returns its
    // fallback.
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : fallback;
}

int MemoryStore::GetInt(const std::string& key, int fallback) const {
    return Get(key, fallback);
}
void MemoryStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
}

float MemoryStore::GetFloat(const std::string& key, float fallback) const {
    return Get(key, fallback);
}
void MemoryStore::SetFloat(const std::string& key, float value) {
    values_[key] = value;
}

std::string MemoryStore::GetString(const std::string& key, const std::string& fallback) const {
    return Get(key, fallback);
}
void MemoryStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
}

bool MemoryStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}
void MemoryStore::DeleteKey(const std::string& key) {
    values_.erase(key);
}
void MemoryStore::DeleteAll() {
    values_.clear();
}

}  // namespace engine
