#include "framework/LocalSave.h"

#include "engine/core/Log.h"

namespace {
engine::KeyValueStore* g_store = nullptr;
bool g_warned = false;
}  // namespace

void LocalSave::SetStore(engine::KeyValueStore* store) {
    g_store = store;
    g_warned = false;
}

engine::KeyValueStore* LocalSave::Store() {
    return g_store;
}

engine::KeyValueStore* LocalSave::Use() {
    if (!g_store && !g_warned) {
        g_warned = true;
        engine::Log::Error("LocalSave: no store installed, progress is not kept");
    }
    return g_store;
}

int LocalSave::GetInt(const std::string& key, int defaultValue) {
    auto* s = Use();
    return s ? s->GetInt(key, defaultValue) : defaultValue;
}

void LocalSave::SetInt(const std::string& key, int value) {
    if (auto* s = Use()) s->SetInt(key, value);
}

bool LocalSave::GetBool(const std::string& key, bool defaultValue) {
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

void LocalSave::SetBool(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}

float LocalSave::GetFloat(const std::string& key, float defaultValue) {
    auto* s = Use();
    return s ? s->GetFloat(key, defaultValue) : defaultValue;
}

void LocalSave::SetFloat(const std::string& key, float value) {
    if (auto* s = Use()) s->SetFloat(key, value);
}

std::string LocalSave::GetString(const std::string& key, const std::string& defaultValue) {
    auto* s = Use();
    return s ? s->GetString(key, defaultValue) : defaultValue;
}

void LocalSave::SetString(const std::string& key, const std::string& value) {
    if (auto* s = Use()) s->SetString(key, value);
}

bool LocalSave::HasKey(const std::string& key) {
    auto* s = Use();
    return s && s->HasKey(key);
}

void LocalSave::DeleteAll() {
    if (auto* s = Use()) s->DeleteAll();
}
