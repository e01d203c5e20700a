#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoicePlanner.h"

/// The game's sounds, all drawn by code at start-up: the effects by name with their mixing
/// settings, and the music loop. Levels are set here once, relative to each other, so that a
/// caller only names the sound.
class SoundMgrBank {
public:
    /// One effect and how it is played.
    struct Effect {
        std::string name;
        engine::SoundSettings settings;
        float gain = 1.0f;         ///< level relative to the other effects
        float pitchJitter = 0.0f;  ///< each start plays up to this share higher or lower
        bool rises = false;        ///< quick repeats climb a major scale (coins ticking in, a growing stack)
        engine::AudioClip (*make)(int sampleRate) = nullptr;
    };

    /// Every effect, in a fixed order.
    static const std::vector<Effect>& Effects();
    /// The looped background music: 8 bars at 104 beats a minute, seamless at its ends.
    static engine::AudioClip Music(int sampleRate);
};
