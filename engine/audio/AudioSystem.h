#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/StreamMixer.h"
#include "engine/audio/VoicePlanner.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class AudioDevice;

/// What the mixer did with the play requests so far.
struct AudioStats {
    int played = 0;
    int cooldown = 0;    ///< refused: the same sound started moments ago
    int noVoice = 0;     ///< refused: every voice busy with more important sounds
    int noHeadroom = 0;  ///< refused: the mix had no room left without clipping
};

/// The scene's sound output: effects on a fixed set of stereo voices planned by a VoicePlanner
/// (cooldowns, voice caps, headroom), one looped track on a voice of its own, and a stream the
/// game mixes itself (StreamMixer: music and ambience), topped up at the end of every frame.
/// Without a device every request is still planned, so the same game runs silent. The clock is
/// the scene's unscaled time at the start of the frame, where a loopback recording's next
/// samples begin.
class AudioSystem : public SceneSystem {
public:
    static constexpr int EffectVoices = 16;
    /// Ceiling of the mix: 1 dB under full scale, room for resampling overshoot.
    static constexpr float Headroom = 0.89f;
    static constexpr int DefaultSampleRate = 44100;
    /// Blocks of the stream kept queued ahead of the output: about 140 ms at 44.1 kHz, enough
    /// to ride over a slow frame.
    static constexpr int StreamBlocks = 6;

    /// Per-channel gains of a sound at `gain` placed at `pan` (-1 left .. 1 right): the centre
    /// keeps `gain` on both channels and a side keeps it on its own channel while the other
    /// falls away (an equal-power curve scaled to meet the centre), so no channel ever
    /// exceeds `gain` and the headroom holds wherever a sound sits.
    static void PanGains(float gain, float pan, float* left, float* right);

    AudioSystem();
    ~AudioSystem() override;

    /// Opens the default output. Without one the game runs silent; this logs one line saying so.
    bool OpenDefaultDevice();
    /// Opens a loopback device for offline rendering; false with the reason in `problem`.
    bool OpenLoopback(int sampleRate, std::string* problem);
    bool HasDevice() const { return device_ != nullptr; }
    /// The open device, or null.
    AudioDevice* Device() { return device_.get(); }
    /// Sample rate sounds should be made at: the device's, else the default.
    int SampleRate() const;

    /// One effect started, as a recording lists it.
    struct Cue {
        double time = 0.0;                ///< clock seconds
        int sound = -1;                   ///< -1 for a mark
        float left = 0.0f, right = 0.0f;  ///< gains per channel
        std::string mark;                 ///< what a mark says
    };

    /// Registers a sound (uploaded to the device when one is open) under `name`; returns its id.
    int AddSound(const AudioClip& clip, const SoundSettings& settings, std::string name = {});
    /// The name a sound was registered under ("" for an unknown id).
    const std::string& SoundName(int sound) const;
    /// Starts (or stops) listing every effect started, for a recording's cue sheet.
    void KeepCues(bool keep) { keepCues_ = keep; }
    const std::vector<Cue>& Cues() const { return cues_; }
    /// Adds a line `text` to the cue sheet at the clock's time (what the recording holds from
    /// here on); nothing when no cues are kept.
    void Mark(std::string text);
    /// Starts effect `sound` at `gain` (0..1), playback rate `pitch` and stereo position `pan`
    /// (-1 left .. 1 right), if the planner admits it.
    PlayOutcome Play(int sound, float gain, float pitch = 1.0f, float pan = 0.0f);
    /// Loops `sound` on the loop voice at `gain`, replacing what it played. Its level at `gain`
    /// is reserved from the effects' headroom while it plays.
    void PlayLoop(int sound, float gain);
    /// Changes the loop's level (fades), at most up to the gain it was started with.
    void SetLoopGain(float gain);
    void StopLoop();
    /// The sound on the loop voice, or -1.
    int LoopSound() const { return loopSound_; }
    float LoopGain() const { return loopGain_; }
    /// Silences every effect voice.
    void StopEffects();

    /// Starts the stream: a mixer of `buses` buses within ±`ceiling`, whose ceiling is reserved
    /// from the effects' headroom from now on. Replaces any earlier stream.
    StreamMixer& StartStream(int buses, float ceiling);
    /// The stream's mixer, or null when none was started.
    StreamMixer* Stream() { return stream_.get(); }
    /// Moves the stream's ceiling (and its reserve) to `ceiling`. A lower one is taken at once;
    /// a higher one only once the effects sounding now leave room for it (false until then:
    /// ask again next frame), so raising it never pushes the mix past the headroom.
    bool SetStreamCeiling(float ceiling);
    /// Mixes and queues the stream until StreamBlocks blocks wait ahead of the output (done at
    /// the end of each frame; without a device nothing is mixed).
    void FeedStream();

    /// Clock of the planner, seconds; set from the scene every frame, or directly by a caller
    /// that runs without a scene.
    double Now() const { return now_; }
    void SetClock(double seconds) { now_ = seconds; }
    const VoicePlanner& Planner() const { return planner_; }
    const AudioStats& Stats() const { return stats_; }

    void OnPhase(FramePhase phase, Scene& scene) override;

private:
    std::unique_ptr<AudioDevice> device_;
    VoicePlanner planner_;
    void Reserve();

    std::vector<int> buffers_;  // device buffer per sound id (-1 when none)
    std::vector<std::string> names_;
    std::vector<Cue> cues_;
    bool keepCues_ = false;
    std::unique_ptr<StreamMixer> stream_;
    std::vector<float> block_;
    float heldCeiling_ = 0.0f;  // a lowered stream ceiling still reserved until holdUntil_
    double holdUntil_ = 0.0;
    AudioStats stats_;
    double now_ = 0.0;
    int loopSound_ = -1;
    float loopGain_ = 0.0f;
    float loopMaxGain_ = 0.0f;
};

}  // namespace engine
