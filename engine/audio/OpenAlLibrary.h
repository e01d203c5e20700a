#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/SharedLibrary.h"

// Every OpenAL function the audio device calls, by its name.
#define COCOA_OPENAL_FUNCTIONS(X) \
    X(alBufferData)               \
    X(alDeleteBuffers)            \
    X(alDeleteSources)            \
    X(alDistanceModel)            \
    X(alGenBuffers)               \
    X(alGenSources)               \
    X(alGetError)                 \
    X(alGetSourcei)               \
    X(alIsExtensionPresent)       \
    X(alSource3f)                 \
    X(alSourcePlay)               \
    X(alSourcePlayv)              \
    X(alSourceQueueBuffers)       \
    X(alSourceStop)               \
    X(alSourceUnqueueBuffers)     \
    X(alSourcef)                  \
    X(alSourcei)                  \
    X(alcCloseDevice)             \
    X(alcCreateContext)           \
    X(alcDestroyContext)          \
    X(alcGetIntegerv)             \
    X(alcGetProcAddress)          \
    X(alcIsExtensionPresent)      \
    X(alcMakeContextCurrent)      \
    X(alcOpenDevice)

namespace engine {

/// OpenAL's functions. On the desktop they are looked up in the shared library when the first
/// sound output is opened (a silent run never loads it and the sound servers' libraries behind
/// it) and it stays loaded until the process ends, as its mixing thread may; in the browser
/// they are emscripten's own, linked in.
struct OpenAlLibrary {
#define COCOA_OPENAL_POINTER(name) decltype(&::name) name = nullptr;
    COCOA_OPENAL_FUNCTIONS(COCOA_OPENAL_POINTER)
#undef COCOA_OPENAL_POINTER

    /// The file names tried on the desktop, in order.
    static std::vector<std::string> DefaultNames();
    /// Opens the first of `names` that loads and finds every function (the browser ignores the
    /// names); null with the reason (which library, which function) in `problem`.
    static std::unique_ptr<OpenAlLibrary> Load(const std::vector<std::string>& names, std::string* problem);
    /// The process's OpenAL, loaded on the first call; null (every time) when it cannot be,
    /// with the reason in `problem`.
    static const OpenAlLibrary* Get(std::string* problem = nullptr);

private:
    std::unique_ptr<SharedLibrary> library_;  // null in the browser
};

}  // namespace engine
