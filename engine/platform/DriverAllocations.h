#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define COCOA_HAS_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COCOA_HAS_LSAN 1
#endif
#endif

#ifdef COCOA_HAS_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

/// While alive, allocations are not reported as leaks by LeakSanitizer. Wraps the calls into
/// the system's GL driver, which keeps caches for the life of the process and frees them from
/// code unloaded before the leak check runs; our own code never runs inside one.
class DriverAllocations {
public:
    DriverAllocations() {
#ifdef COCOA_HAS_LSAN
        __lsan_disable();
#endif
    }
    ~DriverAllocations() {
#ifdef COCOA_HAS_LSAN
        __lsan_enable();
#endif
    }
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace engine
