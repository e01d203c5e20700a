#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

/// How often and how densely one sound may play.
struct SoundSettings {
    float cooldown = 0.03f;  ///< seconds after a start during which the same sound is not started again
    int maxVoices = 3;       ///< voices of this sound at once; a further start replaces its oldest
    int priority = 1;        ///< higher priorities may take voices and headroom from lower ones
};

/// Why a play request was refused, or Played.
enum class PlayOutcome { Played, UnknownSound, Cooldown, NoVoice, NoHeadroom };

/// Decides which effect starts on which voice and how loud, so that the mix never clips: a fixed
/// number of voices, a per-sound cooldown and voice cap, and a headroom budget. A new sound makes
/// room by stopping lesser voices; failing that it is turned down; only when that would leave it
/// too quiet do older voices of its own rank make way. Every voice is
/// charged the largest sample still ahead of it (the clip's peak from its current position to its
/// end, times its gain); a new voice is admitted only while the charges of all voices, the looped
/// music's included, stay within the headroom, so their sum can never pass full scale. Pure
/// bookkeeping on the clock it is given: no audio calls.
class VoicePlanner {
public:
    /// Resolution of the remaining-peak tables, seconds.
    static constexpr double BlockSeconds = 0.005;
    /// A start squeezed below this share of its asked gain is dropped instead.
    static constexpr float MinGainShare = 0.25f;

    /// The plan for one request: the voice to start on (after stopping `stop`) and its gain.
    struct Decision {
        PlayOutcome outcome = PlayOutcome::UnknownSound;
        int voice = -1;
        float gain = 0.0f;
        std::vector<int> stop;  ///< voices to silence first (taken over, or their headroom given away)
    };

    VoicePlanner(int voices, float headroom);

    /// Registers a clip's shape; returns its sound id.
    int AddSound(const AudioClip& clip, const SoundSettings& settings);
    /// Plans starting `sound` at `gain` and playback rate `pitch` at clock time `now` (seconds),
    /// and books the voice when it plays.
    Decision Request(int sound, float gain, float pitch, double now);
    /// Reserves headroom for the looped music at full level `peak` (0 when none plays).
    void ReserveLoop(float peak) { loopReserve_ = peak; }
    /// Forgets every voice (all stopped).
    void StopAll();

    /// Voices still sounding at `now`.
    int ActiveVoices(double now) const;
    /// Sum of the charges at `now`, the loop's included: the most the mix can reach from here on.
    float Load(double now) const;
    int VoiceCount() const { return static_cast<int>(voices_.size()); }
    float Headroom() const { return headroom_; }
    /// The largest sample of sound `sound` at gain 1.
    float PeakOf(int sound) const;

private:
    struct Shape {
        double seconds = 0.0;
        std::vector<float> tailPeak;  // largest |sample| from each block to the end
        SoundSettings settings;
        double lastStart = -1e9;
    };
    struct Voice {
        int sound = -1;
        double start = 0.0;
        double end = 0.0;  // clock time at which the voice falls silent
        float pitch = 1.0f;
        float gain = 0.0f;
        uint64_t order = 0;  // start order: lower is older
    };

    float Charge(const Voice& v, double now) const;
    bool Sounding(const Voice& v, double now) const { return v.sound >= 0 && v.end > now; }

    std::vector<Shape> shapes_;
    std::vector<Voice> voices_;
    float headroom_;
    float loopReserve_ = 0.0f;
    uint64_t nextOrder_ = 1;
};

}  // namespace engine
