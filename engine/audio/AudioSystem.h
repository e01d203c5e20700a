#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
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

/// The scene's sound output: effects on a fixed set of voices planned by a VoicePlanner (cooldowns,
/// voice caps, headroom), and one looped track (music) on a voice of its own. Without a device
/// every request is still planned, so the same game runs silent. The clock is the scene's
/// unscaled time at the start of the frame, where a loopback recording's next samples begin.
class AudioSystem : public SceneSystem {
public:
    static constexpr int EffectVoices = 16;
    /// Ceiling of the mix: 1 dB under full scale, room for resampling overshoot.
    static constexpr float Headroom = 0.89f;
    static constexpr int DefaultSampleRate = 44100;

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

    /// Registers a sound (uploaded to the device when one is open); returns its id.
    int AddSound(const AudioClip& clip, const SoundSettings& settings);
    /// Starts effect `sound` at `gain` (0..1) and playback rate `pitch`, if the planner admits it.
    PlayOutcome Play(int sound, float gain, float pitch = 1.0f);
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
    std::vector<int> buffers_;  // device buffer per sound id (-1 when none)
    AudioStats stats_;
    double now_ = 0.0;
    int loopSound_ = -1;
    float loopGain_ = 0.0f;
    float loopMaxGain_ = 0.0f;
};

}  // namespace engine
