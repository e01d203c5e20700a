#pragma once
// Keeps the GL driver libraries of this process loaded until it exits.
//
// Closing the window's video subsystem unloads the EGL/GL driver libraries. Their static
// caches then lose the globals that pointed at them, and LeakSanitizer reports those caches
// as leaks of unknown modules at exit. Pinning the libraries keeps those roots visible; it
// does not hide leaks of our own code.
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace engine::test {

inline void PinGlDriverLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const char* name = info->dlpi_name;
            if (name && *name) {
                for (const char* part : {"EGL", "GL", "_dri", "gallium", "LLVM", "glapi"})
                    if (std::strstr(name, part)) {
                        static_cast<std::vector<std::string>*>(out)->push_back(name);
                        break;
                    }
            }
            return 0;
        },
        &names);
    // RTLD_NOLOAD only takes a further reference on what is loaded; RTLD_NODELETE keeps it.
    for (const std::string& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace engine::test
