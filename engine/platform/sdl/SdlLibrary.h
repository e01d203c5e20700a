#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/SharedLibrary.h"

// Every SDL function the desktop platform calls, by its name without the "SDL_" prefix.
#define COCOA_SDL_FUNCTIONS(X) \
    X(CreateWindow)            \
    X(DestroyWindow)           \
    X(GL_CreateContext)        \
    X(GL_DeleteContext)        \
    X(GL_GetDrawableSize)      \
    X(GL_GetProcAddress)       \
    X(GL_MakeCurrent)          \
    X(GL_ResetAttributes)      \
    X(GL_SetAttribute)         \
    X(GL_SetSwapInterval)      \
    X(GL_SwapWindow)           \
    X(GetCurrentVideoDriver)   \
    X(GetError)                \
    X(GetWindowFlags)          \
    X(GetWindowSize)           \
    X(InitSubSystem)           \
    X(PollEvent)               \
    X(QuitSubSystem)           \
    X(SetHint)                 \
    X(SetWindowFullscreen)     \
    X(SetWindowSize)           \
    X(WasInit)

namespace engine {

/// SDL2's functions, looked up in the shared library when the first window is asked for (a
/// headless run never loads SDL and the display libraries behind it). The library stays
/// loaded until the process ends: SDL and the GL driver it loads keep threads and caches.
struct SdlLibrary {
#define COCOA_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
    COCOA_SDL_FUNCTIONS(COCOA_SDL_POINTER)
#undef COCOA_SDL_POINTER

    /// The file names tried, in order.
    static std::vector<std::string> DefaultNames();
    /// Opens the first of `names` that loads and finds every function; null with the reason
    /// (which library, which function) in `problem`.
    static std::unique_ptr<SdlLibrary> Load(const std::vector<std::string>& names, std::string* problem);
    /// The process's SDL, loaded on the first call; null (every time) when it cannot be, with
    /// the reason in `problem`.
    static const SdlLibrary* Get(std::string* problem = nullptr);
    /// The process's SDL for code that runs only once a window is open (so it has loaded).
    static const SdlLibrary& Loaded();

private:
    std::unique_ptr<SharedLibrary> library_;
};

}  // namespace engine
