#pragma once
#include <string>

#include "engine/core/Log.h"

/// Log lines kept since the test started (the fixture clears the ring).
inline bool Logged(const std::string& fragment) {
    return engine::Log::Ring().Contains(fragment);
}
inline size_t LoggedCount(const std::string& fragment) {
    return engine::Log::Ring().Count(fragment);
}
