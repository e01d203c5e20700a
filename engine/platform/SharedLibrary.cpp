/*
 * Opens a shared library from a list of candidate names, looks up its symbols and closes it on
 * destruction. Open hands the first handle it gets to a new object, and addresses from Symbol must
 * not be used after that object is gone.
 */
#include "engine/platform/SharedLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include "engine/platform/DriverAllocations.h"

namespace engine {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::vector<std::string>& names,
                                                   std::string* problem) {
    std::string why;
#ifdef __EMSCRIPTEN__
    (void)names;
    why = "the browser build opens no shared libraries";
#else
    // What the library allocates for itself while it starts lives as long as the process.
    const DriverAllocations driverScope;
    for (const std::string& name : names) {
        // RTLD_NOW makes unresolved symbols fail here, where the next name can still be tried, not
        // at a later call.
        if (void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL))
            return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, name));
        // Reading dlerror also clears it, so the message is fetched once and kept.
        const char* error = dlerror();
        if (!why.empty()) why += "; ";
        why += error ? error : name + ": cannot be opened";
    }
    if (names.empty()) why = "no library name given";
#endif
    if (problem) *problem = why;
    return nullptr;
}

SharedLibrary::~SharedLibrary() {
#ifndef __EMSCRIPTEN__
    dlclose(handle_);
#endif
}

void* SharedLibrary::Symbol(const char* name) const {
#ifdef __EMSCRIPTEN__
    (void)name;
    return nullptr;
#else
    return dlsym(handle_, name);
#endif
}

}  // namespace engine
