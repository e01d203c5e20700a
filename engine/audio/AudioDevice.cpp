/*
 * Plays sounds through OpenAL, to the system's output or into memory through a loopback device.
 * OpenDefault and OpenLoopback collect the device and its current context in a Handles and pass it
 * to the constructor, which makes the sources. A voice is a pair of sources, one per speaker, fed
 * by the matching pair of buffers AddBuffer uploads, so Start and SetGain can set each side's
 * level separately. Streamed sound uses one further source, whose played buffers StreamQueued
 * collects and QueueStream refills. The current context and g_deviceOpen are shared by the whole
 * process.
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
    // Pending text is flushed first so that it still reaches the real standard error. The swap
    // happens only if both descriptors could be had; otherwise output stays as it was. It affects
    // the whole process, so other threads are silenced too while this object lives.
    QuietStandardError() {
#ifndef __EMSCRIPTEN__
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int sink = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
        // The duplicate made by dup2 keeps /dev/null open, so this descriptor is no longer needed.
        if (sink >= 0) close(sink);
#endif
    }
    ~QuietStandardError() {
#ifndef __EMSCRIPTEN__
        // Flushed before the restore, or text buffered during the silence would come out
        // afterwards.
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

// Owns the device and context from the moment they open, so an early return in either Open
// function releases whatever exists by then. The function pointers stay null where the library or
// the kind of device does not offer them.
struct AudioDevice::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    RenderFn render = nullptr;
    PauseFn pause = nullptr;
    PauseFn resume = nullptr;

    ~Handles() {
        if (context) {
            // A context must not be current when it is destroyed, and the device can be closed
            // only after its contexts are gone.
            Al().alcMakeContextCurrent(nullptr);
            Al().alcDestroyContext(context);
        }
        if (device) Al().alcCloseDevice(device);
    }
};

// Needs the context in `handles` to be current already, since the calls below act on the current
// one. The process-wide flag is set here and not in the Open functions, so a failed opening leaves
// it clear.
AudioDevice::AudioDevice(std::unique_ptr<Handles> handles, bool loopback, int sampleRate, int voices)
    : al_(std::move(handles)), loopback_(loopback), sampleRate_(sampleRate) {
    g_deviceOpen = true;
    Al().alDistanceModel(AL_NONE);
    // Clips are uploaded as stereo buffers with one channel silent: OpenAL plays multi-channel
    // buffers unpositioned, at their own level on each speaker, in every implementation; where
    // the library can, it also skips its virtual-speaker mixing, so a source reaches its channel
    // exactly at its gain.
    const bool direct = Al().alIsExtensionPresent("AL_SOFT_direct_channels");
    // Makes one source that plays at its plain gain: fixed at the listener, with no fading by
    // distance. The first alGetError clears any older error, so that the check after alGenSources
    // speaks for that call alone. On failure `s` is 0, which the stream methods read as "no
    // source".
    auto make = [&](unsigned& s) {
        Al().alGetError();
        Al().alGenSources(1, &s);
        if (Al().alGetError() != AL_NO_ERROR) {
            s = 0;
            return false;
        }
        Al().alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        Al().alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
        Al().alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
        if (direct) Al().alSourcei(s, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
        return true;
    };
    // The stream takes its source before the voices can use up the supply; without it no voices
    // are made either.
    if (!make(stream_)) return;
    // Fewer sources than asked: keep the voices that could be made whole.
    for (int i = 0; i < voices; ++i) {
        // If the library has 20 sources to give, the stream takes one, nine voices take 18, and
        // the last one is handed back because it has no partner.
        Voice v;
        if (!make(v.left)) break;
        if (!make(v.right)) {
            Al().alDeleteSources(1, &v.left);
            break;
        }
        voices_.push_back(v);
    }
    if (Al().alcIsExtensionPresent(al_->device, "ALC_SOFT_pause_device")) {
        al_->pause = reinterpret_cast<PauseFn>(Al().alcGetProcAddress(al_->device, "alcDevicePauseSOFT"));
        al_->resume = reinterpret_cast<PauseFn>(Al().alcGetProcAddress(al_->device, "alcDeviceResumeSOFT"));
    }
}

// Sources go before the buffers they play, because OpenAL refuses to delete a buffer still
// attached to a source. StopStream moves the queued buffers to streamFree_, so the list is deleted
// after it. The context goes last, as the calls before it need it, and then another device may
// open.
AudioDevice::~AudioDevice() {
    if (stream_) {
        StopStream();
        Al().alDeleteSources(1, &stream_);
    }
    if (!streamFree_.empty())
        Al().alDeleteBuffers(static_cast<ALsizei>(streamFree_.size()), streamFree_.data());
    for (Voice& v : voices_) {
        Al().alSourceStop(v.left);
        Al().alSourceStop(v.right);
        Al().alDeleteSources(1, &v.left);
        Al().alDeleteSources(1, &v.right);
    }
    for (Clip& c : buffers_) {
        Al().alDeleteBuffers(1, &c.left);
        Al().alDeleteBuffers(1, &c.right);
    }
    al_.reset();
    g_deviceOpen = false;
}

std::unique_ptr<AudioDevice> AudioDevice::OpenDefault(int voices, std::string* problem) {
    if (g_deviceOpen) {
        if (problem) *problem = "another audio device is open";
        return nullptr;
    }
    if (!LibraryLoads(problem)) return nullptr;
    DriverAllocations driverCaches;
    auto h = std::make_unique<Handles>();
    {
        // Covers just the device search, so that later messages are seen again.
        QuietStandardError quiet;
        h->device = Al().alcOpenDevice(nullptr);
    }
    if (!h->device) {
        if (problem) *problem = "no audio output device";
        return nullptr;
    }
    h->context = Al().alcCreateContext(h->device, nullptr);
    if (!h->context || !Al().alcMakeContextCurrent(h->context)) {
        if (problem) *problem = "the audio output refused a context";
        return nullptr;
    }
    // Stays at 44100 if the query writes nothing. QueueStream labels its blocks with this rate, so
    // they have to be produced at it.
    ALCint rate = 44100;
    Al().alcGetIntegerv(h->device, ALC_FREQUENCY, 1, &rate);
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(h), false, rate, voices));
}

std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int sampleRate, int voices, std::string* problem) {
    if (g_deviceOpen) {
        if (problem) *problem = "another audio device is open";
        return nullptr;
    }
    if (!LibraryLoads(problem)) return nullptr;
    DriverAllocations driverCaches;
    // The null device asks about the library itself, as no device is open yet.
    if (!Al().alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        if (problem) *problem = "the audio library has no loopback device";
        return nullptr;
    }
    auto open =
        reinterpret_cast<OpenLoopbackFn>(Al().alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<FormatSupportedFn>(
        Al().alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<RenderFn>(Al().alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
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
    if (!supported(h->device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        if (problem) *problem = "the loopback device cannot render float stereo at this rate";
        return nullptr;
    }
    // Pairs of name and value, ended by 0. HRTF filtering and the output limiter are switched off,
    // as both would alter the mixed samples that Render returns.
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
    h->render = render;
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(h), true, sampleRate, voices));
}

// Returns the clip's index in buffers_, or -1 when the upload fails. Entries stay in place until
// the device is destroyed, so an index keeps its meaning.
int AudioDevice::AddBuffer(const AudioClip& clip) {
    std::vector<int16_t> pcm(clip.samples.size() * 2, 0);
    Clip uploaded;
    Al().alGetError();
    // The same clip twice: on the left channel (even samples) and on the right (odd ones).
    for (int channel = 0; channel < 2; ++channel) {
        for (size_t i = 0; i < clip.samples.size(); ++i) {
            // Samples interleave left and right. A clip of 0.5 and -2 becomes 16384, 0, -32767, 0
            // for the left buffer and 0, 16384, 0, -32767 for the right one: 0.5 * 32767 = 16383.5
            // rounds away from zero, and -2 is clamped to -1.
            pcm[2 * i + static_cast<size_t>(channel)] =
                static_cast<int16_t>(std::lround(std::clamp(clip.samples[i], -1.0f, 1.0f) * 32767.0f));
            // Clears what the first pass wrote, since both passes share the array.
            pcm[2 * i + static_cast<size_t>(1 - channel)] = 0;
        }
        ALuint& buffer = channel == 0 ? uploaded.left : uploaded.right;
        Al().alGenBuffers(1, &buffer);
        Al().alBufferData(buffer, AL_FORMAT_STEREO16, pcm.data(),
                          static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip.sampleRate);
    }
    // OpenAL holds an error until it is read, so one check covers both passes.
    if (Al().alGetError() != AL_NO_ERROR) {
        if (uploaded.left) Al().alDeleteBuffers(1, &uploaded.left);
        if (uploaded.right) Al().alDeleteBuffers(1, &uploaded.right);
        return -1;
    }
    buffers_.push_back(uploaded);
    return static_cast<int>(buffers_.size()) - 1;
}

// Indices out of range are ignored, so the -1 of a failed AddBuffer plays nothing. A voice that is
// still sounding is cut off and reused.
void AudioDevice::Start(int voice, int buffer, float left, float right, float pitch, bool loop) {
    if (voice < 0 || voice >= VoiceCount() || buffer < 0 || buffer >= static_cast<int>(buffers_.size()))
        return;
    const Voice& v = voices_[static_cast<size_t>(voice)];
    const Clip& c = buffers_[static_cast<size_t>(buffer)];
    const ALuint pair[2] = {v.left, v.right};
    const ALuint clips[2] = {c.left, c.right};
    const float gains[2] = {left, right};
    for (int i = 0; i < 2; ++i) {
        // The buffer of a playing source cannot be changed, so the stop has to come first.
        Al().alSourceStop(pair[i]);
        Al().alSourcei(pair[i], AL_BUFFER, static_cast<ALint>(clips[i]));
        Al().alSourcef(pair[i], AL_GAIN, gains[i]);
        Al().alSourcef(pair[i], AL_PITCH, pitch);
        Al().alSourcei(pair[i], AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    // Both halves start on the same sample.
    Al().alSourcePlayv(2, pair);
}

void AudioDevice::Stop(int voice) {
    if (voice < 0 || voice >= VoiceCount()) return;
    Al().alSourceStop(voices_[static_cast<size_t>(voice)].left);
    Al().alSourceStop(voices_[static_cast<size_t>(voice)].right);
}

// Acts on a sound already playing; the pitch and loop setting given to Start stay as they are.
void AudioDevice::SetGain(int voice, float left, float right) {
    if (voice < 0 || voice >= VoiceCount()) return;
    Al().alSourcef(voices_[static_cast<size_t>(voice)].left, AL_GAIN, left);
    Al().alSourcef(voices_[static_cast<size_t>(voice)].right, AL_GAIN, right);
}

// Returns how many blocks are still waiting or playing, after moving the played ones to
// streamFree_. With five queued and two played, it returns 3 and leaves two more buffers for
// reuse.
int AudioDevice::StreamQueued() {
    if (!stream_) return 0;
    ALint processed = 0;
    Al().alGetSourcei(stream_, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint done = 0;
        Al().alSourceUnqueueBuffers(stream_, 1, &done);
        // The name stays 0 when nothing could be unqueued; going on would only throw off the
        // count.
        if (!done) break;
        streamFree_.push_back(done);
        --streamQueued_;
    }
    return std::max(streamQueued_, 0);
}

// Reads StreamBlockFrames * Channels interleaved floats from `block` and copies them, so the
// caller may reuse the memory at once. A buffer is generated only when streamFree_ is empty, and
// that list fills only through StreamQueued, so calling that regularly keeps the number of buffers
// from growing.
bool AudioDevice::QueueStream(const float* block) {
    if (!stream_) return false;
    streamPcm_.resize(static_cast<size_t>(StreamBlockFrames) * Channels);
    for (size_t i = 0; i < streamPcm_.size(); ++i)
        streamPcm_[i] = static_cast<int16_t>(std::lround(std::clamp(block[i], -1.0f, 1.0f) * 32767.0f));
    Al().alGetError();
    ALuint buffer = 0;
    if (!streamFree_.empty()) {
        buffer = streamFree_.back();
        streamFree_.pop_back();
    } else {
        Al().alGenBuffers(1, &buffer);
    }
    Al().alBufferData(buffer, AL_FORMAT_STEREO16, streamPcm_.data(),
                      static_cast<ALsizei>(streamPcm_.size() * sizeof(int16_t)), sampleRate_);
    Al().alSourceQueueBuffers(stream_, 1, &buffer);
    if (Al().alGetError() != AL_NO_ERROR) {
        Al().alDeleteBuffers(1, &buffer);
        return false;
    }
    ++streamQueued_;
    // A stream that ran dry stops by itself: started again once it has something to play.
    ALint state = 0;
    Al().alGetSourcei(stream_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) Al().alSourcePlay(stream_);
    return true;
}

void AudioDevice::StopStream() {
    if (!stream_) return;
    Al().alSourceStop(stream_);
    StreamQueued();  // a stopped source has played everything it held
    // Detaches whatever is left, so the next QueueStream starts on an empty queue.
    Al().alSourcei(stream_, AL_BUFFER, 0);
    streamQueued_ = 0;
}

// Writes `frames` pairs of left and right floats, so `out` needs room for twice that many. On a
// device that is not loopback, `out` is left untouched.
void AudioDevice::Render(float* out, int frames) {
    if (!loopback_ || !al_->render || frames <= 0) return;
    al_->render(al_->device, out, frames);
}

// A loopback device is skipped because its sound advances only as Render asks for it. Without the
// pause extension the state is still recorded, but the output plays on.
void AudioDevice::SetPaused(bool paused) {
    if (paused == paused_ || loopback_) return;
    paused_ = paused;
    PauseFn fn = paused ? al_->pause : al_->resume;
    if (fn) fn(al_->device);
}

}  // namespace engine
