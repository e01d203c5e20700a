#include "framework/LocalSave.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"

namespace {
engine::KeyValueStore* g_store = nullptr;
bool g_warned = false;
// Keys already warned about since the store was installed.
std::unordered_set<std::string> g_warnedKeys;
// Commit retries: whether the last commit failed, when to try next and the pause after that.
bool g_failing = false;
double g_nextTry = 0.0;
double g_pause = LocalSave::RetryFirstSeconds;
}  // namespace

void LocalSave::SetStore(engine::KeyValueStore* store) {
    g_store = store;
    g_warned = false;
    g_warnedKeys.clear();
    g_failing = false;
    g_nextTry = 0.0;
    g_pause = RetryFirstSeconds;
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

bool LocalSave::FirstWarning(const std::string& key) {
    return g_warnedKeys.insert(key).second;
}

bool LocalSave::EndFrame(double nowSeconds) {
    return EndFrame([nowSeconds] { return nowSeconds; });
}

bool LocalSave::EndFrame(const std::function<double()>& clock) {
    if (!g_store) return true;
    // Read at most once a frame; a healthy save never needs it.
    double at = 0.0;
    bool read = false;
    const auto now = [&] {
        if (!read) at = clock();
        read = true;
        return at;
    };
    if (g_failing && now() < g_nextTry) return false;
    if (g_store->Commit()) {
        if (g_failing) engine::Log::Info("LocalSave: progress is saved again");
        g_failing = false;
        g_pause = RetryFirstSeconds;
        return true;
    }
    if (!g_failing) engine::Log::Error("LocalSave: progress cannot be saved; trying again");
    g_failing = true;
    g_nextTry = now() + g_pause;
    g_pause = std::min(g_pause * 2.0, RetryMaxSeconds);
    return false;
}

bool LocalSave::SaveFailing() {
    return g_failing;
}
