/*
 * Reads and writes progress through the key-value store held by the current game object. Getters
 * fall back to the caller's default and setters do nothing when no store is installed. Writes go
 * to the store at once, while EndFrame commits them and, after a failure, spaces out the retries.
 * The failure state lives beside the store, so it changes with the game object.
 */
#include "framework/LocalSave.h"

#include <algorithm>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "framework/GameContext.h"

namespace {

// Without a game object there is no store either; that is logged once for the process.
SaveFront g_noGame;

SaveFront& Front() {
    GameContext* game = GameContext::Current();
    return game ? game->Save() : g_noGame;
}

}  // namespace

void LocalSave::SetStore(engine::KeyValueStore* store) {
    CL_ASSERT(store == nullptr || GameContext::Current() != nullptr,
              "a store is installed into a game object: build one first");
    if (GameContext* game = GameContext::Current()) {
        // A fresh front drops the previous store's failure state and warned keys; pause is set
        // here because the first failed commit waits that long.
        SaveFront fresh;
        fresh.store = store;
        fresh.pause = RetryFirstSeconds;
        game->Save() = std::move(fresh);
    }
}

engine::KeyValueStore* LocalSave::Store() {
    return Front().store;
}

engine::KeyValueStore* LocalSave::Use() {
    SaveFront& front = Front();
    if (!front.store && !front.warned) {
        front.warned = true;
        engine::Log::Error("LocalSave: no store installed, progress is not kept");
    }
    return front.store;
}

int LocalSave::GetInt(const std::string& key, int defaultValue) {
    auto* s = Use();
    return s ? s->GetInt(key, defaultValue) : defaultValue;
}

void LocalSave::SetInt(const std::string& key, int value) {
    if (auto* s = Use()) s->SetInt(key, value);
}

bool LocalSave::GetBool(const std::string& key, bool defaultValue) {
    // Only a stored 1 reads as true; a stored 2 gives false even when the default is true.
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
    // The insertion succeeds only for a key not yet in the set, so repeats return false.
    return Front().warnedKeys.insert(key).second;
}

bool LocalSave::EndFrame(double nowSeconds) {
    return EndFrame([nowSeconds] { return nowSeconds; });
}

bool LocalSave::EndFrame(const std::function<double()>& clock) {
    SaveFront& front = Front();
    // With no store there is nothing to commit, which counts as success.
    if (!front.store) return true;
    // Read at most once a frame; a healthy save never needs it.
    double at = 0.0;
    bool read = false;
    const auto now = [&] {
        if (!read) at = clock();
        read = true;
        return at;
    };
    // Until the retry time comes, the commit is not attempted and the frame still reports failure.
    if (front.failing && now() < front.nextTry) return false;
    if (front.store->Commit()) {
        if (front.failing) engine::Log::Info("LocalSave: progress is saved again");
        front.failing = false;
        front.pause = RetryFirstSeconds;
        return true;
    }
    if (!front.failing) engine::Log::Error("LocalSave: progress cannot be saved; trying again");
    front.failing = true;
    // The wait uses the current pause before it doubles: successive failures wait p, 2p, 4p and so
    // on, up to RetryMaxSeconds, until a success resets it.
    front.nextTry = now() + front.pause;
    front.pause = std::min(front.pause * 2.0, RetryMaxSeconds);
    return false;
}

bool LocalSave::SaveFailing() {
    return Front().failing;
}
