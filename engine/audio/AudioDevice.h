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
/// offline recording. A voice is a pair of unpositioned sources started together, one playing
/// the clip on the left channel only and one on the right, each at its own gain: the game pans
/// and attenuates by itself, so the desktop and the browser mix the same and a voice never
/// reaches a channel above its gain. One more source streams stereo the game mixes itself
/// (music and ambience), queued a block at a time. This is the only code that talks to OpenAL.
class AudioDevice {
public:
    /// Output format of a loopback device: interleaved 32-bit float stereo (full scale 1, not
    /// dithered, not clamped: a mix past full scale shows as such).
    static constexpr int Channels = 2;

    /// Frames in one block of the stream.
    static constexpr int StreamBlockFrames = 1024;

    /// The default output with `voices` voices, or null with the reason in `problem`.
    static std::unique_ptr<AudioDevice> OpenDefault(int voices, std::string* problem);
    /// A loopback device rendering at `sampleRate` (no output limiter: the mix is heard as
    /// mixed), or null with the reason in `problem`.
    static std::unique_ptr<AudioDevice> OpenLoopback(int sampleRate, int voices, std::string* problem);

    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    int SampleRate() const { return sampleRate_; }
    /// Voices that could be made (a pair of sources each).
    int VoiceCount() const { return static_cast<int>(voices_.size()); }

    /// Uploads a clip; returns its buffer index, or -1 when the library refused it.
    int AddBuffer(const AudioClip& clip);
    /// Starts buffer `buffer` on voice `voice` from its beginning (replacing what it played), at
    /// `left` and `right` on the two channels.
    void Start(int voice, int buffer, float left, float right, float pitch, bool loop);
    void Stop(int voice);
    void SetGain(int voice, float left, float right);

    /// Blocks queued on the stream and not yet played.
    int StreamQueued();
    /// Queues one block of StreamBlockFrames interleaved stereo frames (clamped to full scale)
    /// and keeps the stream playing; false when the library refused it.
    bool QueueStream(const float* block);
    /// Stops the stream and drops what is queued.
    void StopStream();
    /// Mixes `frames` frames into `out` (Channels samples per frame). Loopback devices only;
    /// others leave `out` untouched.
    void Render(float* out, int frames);
    /// Pauses or resumes the whole output where the library supports it (focus lost).
    void SetPaused(bool paused);

private:
    struct Handles;
    AudioDevice(std::unique_ptr<Handles> handles, bool loopback, int sampleRate, int voices);

    std::unique_ptr<Handles> al_;
    bool loopback_;
    int sampleRate_;
    bool paused_ = false;
    struct Voice {
        unsigned left = 0, right = 0;
    };
    struct Clip {
        unsigned left = 0, right = 0;
    };
    std::vector<Voice> voices_;
    std::vector<Clip> buffers_;
    unsigned stream_ = 0;
    std::vector<unsigned> streamFree_;  // played blocks' buffers, for reuse
    int streamQueued_ = 0;
    std::vector<int16_t> streamPcm_;
};

}  // namespace engine
