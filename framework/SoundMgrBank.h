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
        bool ducks = false;  ///< a big reward: the music makes way for a moment
    };

    /// Every effect, in a fixed order.
    static const std::vector<Effect>& Effects();
    /// The areas that have an ambience of their own.
    enum Area { Garden, Factory, Market, AreaCount };
    /// A seamless loop of area `area`'s bed for one side (`side` 0 left, 1 right: the two are
    /// drawn from different noise, so the bed is wide): the garden's wind, the factory's hum
    /// and belt rattle, the market's murmur.
    static engine::AudioClip Bed(int area, int side, int sampleRate);
    /// Sounds dotted over an area's bed now and then: `variant` 0 to SpotVariants - 1 (garden
    /// birds, a factory clank or a press's hiss, the market door or a shopper's words).
    static constexpr int SpotVariants = 3;
    static engine::AudioClip Spot(int area, int variant, int sampleRate);
};
