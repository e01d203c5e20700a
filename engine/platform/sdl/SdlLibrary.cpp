/*
 * Loads SDL2 at run time into a table of function pointers. Load opens the library and fills the
 * table, Get keeps one table for the process, and Loaded hands it to code that runs once SDL is
 * known to be there.
 */
#include "engine/platform/sdl/SdlLibrary.h"

#include "engine/core/Assert.h"

namespace engine {

std::vector<std::string> SdlLibrary::DefaultNames() {
    return {"libSDL2-2.0.so.0", "libSDL2.so"};
}

std::unique_ptr<SdlLibrary> SdlLibrary::Load(const std::vector<std::string>& names, std::string* problem) {
    auto sdl = std::make_unique<SdlLibrary>();
    std::string why;
    sdl->library_ = SharedLibrary::Open(names, &why);
    if (!sdl->library_) {
        if (problem) *problem = "cannot load SDL2: " + why;
        return nullptr;
    }
// The first missing function ends the load, and the half-filled table is destroyed along with its
// library, so a table that Load returns has every listed pointer set.
#define COCOA_SDL_FIND(name)                                                                       \
    if (!sdl->library_->Find("SDL_" #name, sdl->name)) {                                           \
        if (problem) *problem = "SDL2 (" + sdl->library_->Name() + ") has no function SDL_" #name; \
        return nullptr;                                                                            \
    }
    COCOA_SDL_FUNCTIONS(COCOA_SDL_FIND)
#undef COCOA_SDL_FIND
    return sdl;
}

const SdlLibrary* SdlLibrary::Get(std::string* problem) {
    // Load runs once per process, so a failure is remembered and not tried again.
    return ProcessLibrary<SdlLibrary>(problem);
}

const SdlLibrary& SdlLibrary::Loaded() {
    const SdlLibrary* sdl = Get();
    CL_ASSERT(sdl, "SDL is used before a window opened");
    return *sdl;
}

}  // namespace engine
