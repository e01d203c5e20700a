/*
 * Opens one OpenAL output at a time, uploads clips to it and drives its sources by index.
 * OpenDefault and OpenLoopback load the library, open a device and make a context current, then
 * pass both to the private constructor, which creates the sources. From then on AddBuffer yields
 * an index that Start pairs with a source index; indices out of range are ignored. The
 * process-wide g_deviceOpen is set by the constructor and cleared by the destructor, so an attempt
 * that fails earlier leaves it false.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

#include "engine/audio/OpenAlLibrary.h"
#include "engine/core/Assert.h"
#include "engine/platform/DriverAllocations.h"

// The loopback and pause extensions are looked up at run time; their names and values are
// those of OpenAL Soft, and a library without them (a browser's) simply reports them absent.
#ifndef ALC_APIENTRY
#define ALC_APIENTRY
#endif
#ifndef ALC_SOFT_loopback
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_FLOAT_SOFT 0x1406
#define ALC_STEREO_SOFT 0x1501
#endif
#ifndef AL_DIRECT_CHANNELS_SOFT
#define AL_DIRECT_CHANNELS_SOFT 0x1033
#endif
#ifndef ALC_HRTF_SOFT
#define ALC_HRTF_SOFT 0x1992
#endif
#ifndef ALC_OUTPUT_LIMITER_SOFT
#define ALC_OUTPUT_LIMITER_SOFT 0x199A
#endif

namespace engine {
namespace {

using OpenLoopbackFn = ALCdevice*(ALC_APIENTRY*)(const ALCchar*);
using FormatSupportedFn = ALCboolean(ALC_APIENTRY*)(ALCdevice*, ALCsizei, ALCenum, ALCenum);
using RenderFn = void(ALC_APIENTRY*)(ALCdevice*, ALCvoid*, ALCsizei);
using PauseFn = void(ALC_APIENTRY*)(ALCdevice*);

/// One OpenAL context can be current per process; a second device would steal it.
bool g_deviceOpen = false;

/// The library, for code that runs only once a device is open (so it has loaded).
const OpenAlLibrary& Al() {
    const OpenAlLibrary* al = OpenAlLibrary::Get();
    CL_ASSERT(al, "OpenAL is used before a device opened");
    return *al;
}

/// Loads the library for a device about to open; false with the reason in `problem`.
bool LibraryLoads(std::string* problem) {
    return OpenAlLibrary::Get(problem) != nullptr;
}

/// While alive, the process's standard error goes nowhere: looking for an output device makes
/// the system's sound libraries print their own complaints there when none is found, and the
/// game reports that case itself in one line.
class QuietStandardError {
public:
    QuietStandardError() {
#ifndef __EMSCRIPTEN__
        // Flushed before the switch, so text already buffered still reaches the real standard
        // error.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int sink = open("/dev/null", O_WRONLY);
        // Redirects only when both descriptors exist; without a saved copy the stream could not be
        // restored afterwards.
        if (saved_ >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
        // Descriptor 2 now refers to the sink by itself, so this extra one can go.
        if (sink >= 0) close(sink);
#endif
    }
    ~QuietStandardError() {
#ifndef __EMSCRIPTEN__
        // Flushed while still redirected, so text buffered in the meantime goes to the sink and
        // not to the restored stream.
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
#endif
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    [[maybe_unused]] int saved_ = -1;  // unused in the browser, which has no standard error to hush
};

}  // namespace

// Owns the device and its context, so each early return in the open functions releases whatever
// was opened so far. The function pointers stay null where the library lacks the extension or the
// device is of the other kind.
struct AudioDevice::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    RenderFn render = nullptr;
    PauseFn pause = nullptr;
    PauseFn resume = nullptr;

    ~Handles() {
        // OpenAL wants a context made non-current before it is destroyed, and a device closed only
        // after its contexts are gone.
        if (context) {
            Al().alcMakeContextCurrent(nullptr);
            Al().alcDestroyContext(context);
        }
        if (device) Al().alcCloseDevice(device);
    }
};

// Expects the context in `handles` to be current already, since the source calls below act on the
// current context.
AudioDevice::AudioDevice(std::unique_ptr<Handles> handles, bool loopback, int sampleRate, int sources)
    : al_(std::move(handles)), loopback_(loopback), sampleRate_(sampleRate) {
    g_deviceOpen = true;
    Al().alDistanceModel(AL_NONE);
    // Clips are uploaded as two equal channels: OpenAL plays multi-channel buffers unpositioned,
    // at their own level on each speaker, in every implementation; where the library can, it
    // also skips its virtual-speaker mixing, so a voice reaches each channel exactly at its gain.
    const bool direct = Al().alIsExtensionPresent("AL_SOFT_direct_channels");
    // Zero marks a source not created yet: alGenSources leaves the entry alone when it fails, and
    // OpenAL does not hand out 0 as a source name.
    sources_.assign(static_cast<size_t>(std::max(sources, 0)), 0u);
    for (unsigned& s : sources_) {
        Al().alGenSources(1, &s);
        Al().alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        Al().alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
        Al().alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
        if (direct) Al().alSourcei(s, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
    // OpenAL keeps the first error until it is read, so one check after the loop covers the calls
    // above. SourceCount() can therefore be lower than `sources`; callers that need a fixed number
    // must compare.
    if (Al().alGetError() != AL_NO_ERROR) {
        // Fewer sources than asked: keep those that exist.
        sources_.erase(std::remove(sources_.begin(), sources_.end(), 0u), sources_.end());
    }
    // Without the extension both pointers stay null and SetPaused only records the state.
    if (Al().alcIsExtensionPresent(al_->device, "ALC_SOFT_pause_device")) {
        al_->pause = reinterpret_cast<PauseFn>(Al().alcGetProcAddress(al_->device, "alcDevicePauseSOFT"));
        al_->resume = reinterpret_cast<PauseFn>(Al().alcGetProcAddress(al_->device, "alcDeviceResumeSOFT"));
    }
}

AudioDevice::~AudioDevice() {
    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source. Both need the context, so they go before the handles.
    for (unsigned s : sources_) Al().alSourceStop(s);
    if (!sources_.empty()) Al().alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    if (!buffers_.empty()) Al().alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    // Reset by hand because members are destroyed after this body: the flag must not report the
    // output as free while the old context still exists.
    al_.reset();
    g_deviceOpen = false;
}

std::unique_ptr<AudioDevice> AudioDevice::OpenDefault(int sources, std::string* problem) {
    if (g_deviceOpen) {
        if (problem) *problem = "another audio device is open";
        return nullptr;
    }
    if (!LibraryLoads(problem)) return nullptr;
    DriverAllocations driverCaches;
    auto h = std::make_unique<Handles>();
    {
        // The inner scope limits the silence to the device search; later messages are printed as
        // usual.
        QuietStandardError quiet;
        h->device = Al().alcOpenDevice(nullptr);
    }
    if (!h->device) {
        if (problem) *problem = "no audio output device";
        return nullptr;
    }
    h->context = Al().alcCreateContext(h->device, nullptr);
    // A return from here destroys `h`, which closes the device and any context made.
    if (!h->context || !Al().alcMakeContextCurrent(h->context)) {
        if (problem) *problem = "the audio output refused a context";
        return nullptr;
    }
    // Preset so that a failed query still leaves a usable rate.
    ALCint rate = 44100;
    Al().alcGetIntegerv(h->device, ALC_FREQUENCY, 1, &rate);
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(h), false, rate, sources));
}

std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int sampleRate, int sources, std::string* problem) {
    if (g_deviceOpen) {
        if (problem) *problem = "another audio device is open";
        return nullptr;
    }
    if (!LibraryLoads(problem)) return nullptr;
    DriverAllocations driverCaches;
    // Asked with a null device, because the extension must be known before a loopback device can
    // be opened.
    if (!Al().alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        if (problem) *problem = "the audio library has no loopback device";
        return nullptr;
    }
    auto open =
        reinterpret_cast<OpenLoopbackFn>(Al().alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<FormatSupportedFn>(
        Al().alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<RenderFn>(Al().alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // Render checks its pointer on every call, but opening without all three would give a device
    // that cannot be set up or read, so it is refused here.
    if (!open || !supported || !render) {
        if (problem) *problem = "the audio library's loopback functions are missing";
        return nullptr;
    }
    auto h = std::make_unique<Handles>();
    h->device = open(nullptr);
    if (!h->device) {
        if (problem) *problem = "the loopback device did not open";
        return nullptr;
    }
    // Checked before the context is made, so an unsupported rate is reported with its own reason
    // and not as a refused context.
    if (!supported(h->device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        if (problem) *problem = "the loopback device cannot render float stereo at this rate";
        return nullptr;
    }
    // Pairs of attribute and value, closed by a single 0. HRTF and the limiter are switched off
    // because either would change the samples: HRTF filters for headphones, and a limiter lowers
    // loud passages.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    h->context = Al().alcCreateContext(h->device, attributes);
    if (!h->context || !Al().alcMakeContextCurrent(h->context)) {
        if (problem) *problem = "the loopback device refused a context";
        return nullptr;
    }
    // Set for loopback devices alone; Render tests it together with loopback_.
    h->render = render;
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(h), true, sampleRate, sources));
}

// Converts to 16-bit and writes each sample twice, left and right. A sample of 0.5 becomes
// 16383.5, rounded to 16384; 1.5 is first clamped to 1 and becomes 32767. The returned index stays
// valid for the device's lifetime, since buffers are appended and never removed before the
// destructor.
int AudioDevice::AddBuffer(const AudioClip& clip) {
    std::vector<int16_t> pcm(clip.samples.size() * 2);
    for (size_t i = 0; i < clip.samples.size(); ++i)
        pcm[2 * i] = pcm[2 * i + 1] =
            static_cast<int16_t>(std::lround(std::clamp(clip.samples[i], -1.0f, 1.0f) * 32767.0f));
    // Reading the error clears it, so a failure left by an earlier call is not blamed on this
    // upload.
    Al().alGetError();
    ALuint buffer = 0;
    Al().alGenBuffers(1, &buffer);
    Al().alBufferData(buffer, AL_FORMAT_STEREO16, pcm.data(),
                      static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip.sampleRate);
    if (Al().alGetError() != AL_NO_ERROR) {
        // The name may exist although the data was refused, so it is given back.
        if (buffer) Al().alDeleteBuffers(1, &buffer);
        return -1;
    }
    buffers_.push_back(buffer);
    return static_cast<int>(buffers_.size()) - 1;
}

void AudioDevice::Start(int source, int buffer, float gain, float pitch, bool loop) {
    // Also covers the -1 that AddBuffer returns for a refused clip: nothing is started and the
    // source keeps its state.
    if (source < 0 || source >= SourceCount() || buffer < 0 || buffer >= static_cast<int>(buffers_.size()))
        return;
    const ALuint s = sources_[static_cast<size_t>(source)];
    // Stopped first because OpenAL rejects a new AL_BUFFER on a source that is playing or paused.
    Al().alSourceStop(s);
    Al().alSourcei(s, AL_BUFFER, static_cast<ALint>(buffers_[static_cast<size_t>(buffer)]));
    Al().alSourcef(s, AL_GAIN, gain);
    Al().alSourcef(s, AL_PITCH, pitch);
    Al().alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    Al().alSourcePlay(s);
}

void AudioDevice::Stop(int source) {
    if (source >= 0 && source < SourceCount()) Al().alSourceStop(sources_[static_cast<size_t>(source)]);
}

void AudioDevice::SetGain(int source, float gain) {
    if (source >= 0 && source < SourceCount())
        Al().alSourcef(sources_[static_cast<size_t>(source)], AL_GAIN, gain);
}

void AudioDevice::Render(float* out, int frames) {
    // `frames` counts stereo frames, so `out` must hold twice as many floats: 4096 frames need
    // 8192.
    if (!loopback_ || !al_->render || frames <= 0) return;
    al_->render(al_->device, out, frames);
}

void AudioDevice::SetPaused(bool paused) {
    // A loopback device advances only when rendered, so it has nothing to pause. Repeated calls
    // with the same state end here too, which lets a caller pass the state every frame.
    if (paused == paused_ || loopback_) return;
    paused_ = paused;
    PauseFn fn = paused ? al_->pause : al_->resume;
    if (fn) fn(al_->device);
}

}  // namespace engine
