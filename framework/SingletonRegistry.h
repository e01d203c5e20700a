#pragma once
#include <memory>
#include <vector>

#include "framework/ISingleton.h"

/// Owns every `Singleton<T>` instance in creation order. The game never destroys them; tests
/// start from a fresh game by resetting them all.
class SingletonRegistry {
public:
    /// Takes ownership of a new instance; `forget` clears the owner's static pointer.
    static void Adopt(std::unique_ptr<ISingleton> instance, void (*forget)());
    /// Destroys every instance, newest first, and clears their static pointers. Instances
    /// created by a destructor meanwhile are destroyed too. Test use only.
    static void ResetAllForTests();
    /// Number of live instances.
    static size_t Count();

private:
    struct Entry {
        std::unique_ptr<ISingleton> instance;
        void (*forget)();
    };
    static std::vector<Entry>& Entries();
};
