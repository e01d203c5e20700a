#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

/// An open OpenAL output with its context, a fixed set of sources and the buffers uploaded to
/// it; everything is released with it. Either the system's default output (mixed on the audio
/// library's own thread) or a loopback device that mixes only when asked to render, for
/// offline recording. Sources play unpositioned, each clip on both channels at its gain (the
/// game computes distance gains itself), so the desktop and the browser mix the same. This is the only code
/// that talks to OpenAL.
class AudioDevice {
public:
    /// Output format of a loopback device: interleaved 32-bit float stereo (full scale 1, not
    /// dithered, not clamped: a mix past full scale shows as such).
    static constexpr int Channels = 2;

    /// The default output with `sources` sources, or null with the reason in `problem`.
    static std::unique_ptr<AudioDevice> OpenDefault(int sources, std::string* problem);
    /// A loopback device rendering at `sampleRate` (no output limiter: the mix is heard as
    /// mixed), or null with the reason in `problem`.
    static std::unique_ptr<AudioDevice> OpenLoopback(int sampleRate, int sources, std::string* problem);

    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsLoopback() const { return loopback_; }
    int SampleRate() const { return sampleRate_; }
    int SourceCount() const { return static_cast<int>(sources_.size()); }

    /// Uploads a clip; returns its buffer index, or -1 when the library refused it.
    int AddBuffer(const AudioClip& clip);
    /// Starts buffer `buffer` on source `source` from its beginning (replacing what it played).
    void Start(int source, int buffer, float gain, float pitch, bool loop);
    void Stop(int source);
    void SetGain(int source, float gain);
    /// Mixes `frames` frames into `out` (Channels samples per frame). Loopback devices only;
    /// others leave `out` untouched.
    void Render(float* out, int frames);
    /// Pauses or resumes the whole output where the library supports it (focus lost).
    void SetPaused(bool paused);

private:
    struct Handles;
    AudioDevice(std::unique_ptr<Handles> handles, bool loopback, int sampleRate, int sources);

    std::unique_ptr<Handles> al_;
    bool loopback_;
    int sampleRate_;
    bool paused_ = false;
    std::vector<unsigned> sources_;
    std::vector<unsigned> buffers_;
};

}  // namespace engine
