#pragma once
#include <memory>

#include "framework/ISingleton.h"
#include "framework/ManagerEntry.h"

/// One of the game's managers: the current game object (GameContext) owns the single instance,
/// which it made from the manager manifest's entry for T (`.type = T::Type`).
template <typename T>
class Singleton : public ISingleton {
    static std::unique_ptr<ISingleton> Create() { return std::make_unique<T>(); }
    static void Bind(ISingleton* manager) { instance_ = static_cast<T*>(manager); }

public:
    /// The current game object's T. Without a game object, or with one whose manifest does not
    /// list T, the program stops with a message naming T: that is a programming error.
    static T& Instance() {
        if (!instance_) [[unlikely]]
            ISingleton::Missing(__PRETTY_FUNCTION__);
        return *instance_;
    }
    /// Whether the current game object has a T.
    static bool HasInstance() { return instance_ != nullptr; }

    /// How a game object makes T and points `Instance()` at it.
    static constexpr ManagerType Type{&Create, &Bind};

protected:
    Singleton() = default;

private:
    static inline T* instance_ = nullptr;
};
