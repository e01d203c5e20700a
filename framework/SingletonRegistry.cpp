#include "framework/SingletonRegistry.h"

std::vector<SingletonRegistry::Entry>& SingletonRegistry::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

void SingletonRegistry::Adopt(std::unique_ptr<ISingleton> instance, void (*forget)()) {
    Entries().push_back({std::move(instance), forget});
}

void SingletonRegistry::ResetAllForTests() {
    auto& entries = Entries();
    while (!entries.empty()) {
        // Forget first: a destructor that reaches for its own Instance must not see itself.
        Entry last = std::move(entries.back());
        entries.pop_back();
        last.forget();
        last.instance.reset();
    }
}

size_t SingletonRegistry::Count() {
    return Entries().size();
}
