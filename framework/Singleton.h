#pragma once
#include <memory>

#include "framework/ISingleton.h"
#include "framework/SingletonRegistry.h"

/// A process-wide single instance, created by its default constructor on first access and
/// kept for the life of the process (owned by `SingletonRegistry`).
template <typename T>
class Singleton : public ISingleton {
public:
    /// The instance; created on the spot the first time, with every field at its default.
    static T& Instance() {
        if (!instance_) {
            auto created = std::make_unique<T>();
            instance_ = created.get();
            SingletonRegistry::Adopt(std::move(created), [] { instance_ = nullptr; });
        }
        return *instance_;
    }
    /// Whether the instance exists already (does not create it).
    static bool HasInstance() { return instance_ != nullptr; }

protected:
    Singleton() = default;

private:
    static inline T* instance_ = nullptr;
};
