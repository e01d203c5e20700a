#pragma once
#include <string>
#include <unordered_set>

namespace engine {
class KeyValueStore;
}

/// What LocalSave keeps for one game (its game object holds it): the progress store it forwards
/// to and the state of its commits.
struct SaveFront {
    /// Not owned; null when the game keeps no progress.
    engine::KeyValueStore* store = nullptr;
    /// Whether the missing store was logged already.
    bool warned = false;
    /// Keys whose saved value was already reported out of range since the store was installed.
    std::unordered_set<std::string> warnedKeys;
    /// Whether the last commit failed, when to try next (a steady clock's seconds) and the pause
    /// after that, seconds.
    bool failing = false;
    double nextTry = 0.0;
    double pause = 1.0;  ///< set to LocalSave::RetryFirstSeconds when a store is installed
};
