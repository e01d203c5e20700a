#include "framework/SoundMgrBank.h"

#include <array>
#include <cmath>

#include "engine/audio/Synth.h"

namespace {

using engine::AudioClip;
using engine::NoiseFilter;
using engine::NoiseSpec;
using engine::Synth;
using engine::ToneSpec;
using engine::Wave;

float Midi(int note) {
    return 440.0f * std::exp2(static_cast<float>(note - 69) / 12.0f);
}

/// A struck metal partial: FM whose brightness dies first. The default inharmonic ratio sounds
/// like a coin; a ratio of 2 like a tuned chime.
ToneSpec Bell(float start, float freq, float amp, float decay, float length, float ratio = 1.41f,
              float index = 2.2f) {
    ToneSpec t;
    t.start = start;
    t.freq = freq;
    t.amp = amp;
    t.attack = 0.001f;
    t.decay = decay;
    t.length = length;
    t.fmRatio = ratio;
    t.fmIndex = index;
    t.fmDecay = decay * 0.3f;
    return t;
}

ToneSpec Sine(float start, float freq, float freqEnd, float amp, float decay, float length) {
    ToneSpec t;
    t.start = start;
    t.freq = freq;
    t.freqEnd = freqEnd;
    t.amp = amp;
    t.decay = decay;
    t.length = length;
    return t;
}

/// `t` with a frequency modulator: `ratio` times its frequency, swinging `index` radians that die
/// away with time constant `decay`.
ToneSpec WithFm(ToneSpec t, float ratio, float index, float decay) {
    t.fmRatio = ratio;
    t.fmIndex = index;
    t.fmDecay = decay;
    return t;
}

NoiseSpec Burst(float start, NoiseFilter filter, float cutoff, float q, float amp, float decay, float length,
                uint32_t seed) {
    NoiseSpec n;
    n.start = start;
    n.filter = filter;
    n.cutoff = cutoff;
    n.q = q;
    n.amp = amp;
    n.decay = decay;
    n.length = length;
    n.seed = seed;
    return n;
}

// The axe bites the trunk: a bright click, the wood's dull crack and a low thud.
AudioClip Chop(int rate) {
    Synth s(rate, 0.2f);
    s.Noise(Burst(0.0f, NoiseFilter::Highpass, 2500.0f, 0.7f, 0.5f, 0.003f, 0.015f, 11));
    s.Noise(Burst(0.0f, NoiseFilter::Bandpass, 750.0f, 1.8f, 1.6f, 0.03f, 0.14f, 12));
    s.Tone(Sine(0.0f, 170.0f, 85.0f, 0.7f, 0.05f, 0.16f));
    s.Tone(Sine(0.002f, 430.0f, 400.0f, 0.25f, 0.04f, 0.12f));
    s.Tone(Sine(0.002f, 1150.0f, 1100.0f, 0.12f, 0.02f, 0.08f));
    s.Normalize(0.8f);
    return s.TakeClip();
}

// A cocoa pod drops into the wooden box: a hollow, slightly pitched knock.
AudioClip Pod(int rate) {
    Synth s(rate, 0.16f);
    ToneSpec body = WithFm(Sine(0.0f, 330.0f, 300.0f, 0.8f, 0.05f, 0.15f), 1.5f, 1.2f, 0.02f);
    s.Tone(body);
    s.Tone(Sine(0.0f, 990.0f, 960.0f, 0.15f, 0.015f, 0.05f));
    s.Noise(Burst(0.0f, NoiseFilter::Bandpass, 1600.0f, 1.5f, 0.5f, 0.006f, 0.025f, 21));
    s.Normalize(0.6f);
    return s.TakeClip();
}

// The full box swings up onto the back: a rising whoosh for its half-second flight, then the
// soft thump of the landing.
AudioClip BoxUp(int rate) {
    Synth s(rate, 0.66f);
    NoiseSpec swoosh = Burst(0.0f, NoiseFilter::Bandpass, 350.0f, 1.1f, 0.9f, 0.12f, 0.46f, 31);
    swoosh.cutoffEnd = 2200.0f;
    swoosh.attack = 0.26f;
    s.Noise(swoosh);
    s.Tone(Sine(0.48f, 150.0f, 70.0f, 0.8f, 0.045f, 0.16f));
    s.Noise(Burst(0.48f, NoiseFilter::Bandpass, 620.0f, 2.0f, 0.9f, 0.015f, 0.07f, 32));
    s.Normalize(0.7f);
    return s.TakeClip();
}

// A gold coin drops onto a pad: a short, bright metallic ting.
AudioClip Coin(int rate) {
    Synth s(rate, 0.26f);
    s.Tone(Bell(0.0f, 1760.0f, 0.7f, 0.07f, 0.25f));
    s.Tone(Sine(0.0f, 4180.0f, 4180.0f, 0.18f, 0.025f, 0.1f));
    s.Normalize(0.45f);
    return s.TakeClip();
}

// A pad's purchase completes: a rising major arpeggio of bells over a warm low note.
AudioClip Unlock(int rate) {
    Synth s(rate, 1.0f);
    const std::array<int, 4> notes{84, 88, 91, 96};  // C6 E6 G6 C7
    for (size_t i = 0; i < notes.size(); ++i) {
        s.Tone(Bell(0.075f * static_cast<float>(i), Midi(notes[i]), 0.45f, 0.3f, 0.85f, 2.0f, 1.3f));
    }
    s.Tone(Sine(0.0f, Midi(72), Midi(72), 0.3f, 0.45f, 0.95f));
    s.Normalize(0.8f);
    return s.TakeClip();
}

// A level bought: a quick upward sweep into a bright G major chord with a shimmer.
AudioClip LevelUp(int rate) {
    Synth s(rate, 1.15f);
    ToneSpec sweep;
    sweep.freq = 300.0f;
    sweep.freqEnd = 1250.0f;
    sweep.length = 0.32f;
    sweep.amp = 0.35f;
    sweep.attack = 0.02f;
    sweep.decay = 0.4f;
    sweep.wave = Wave::Triangle;
    s.Tone(sweep);
    for (int note : {79, 83, 86, 91}) {  // G5 B5 D6 G6
        s.Tone(Bell(0.3f, Midi(note), 0.3f, 0.42f, 0.85f, 2.0f, 1.0f));
    }
    NoiseSpec shimmer = Burst(0.3f, NoiseFilter::Bandpass, 7000.0f, 1.2f, 0.1f, 0.3f, 0.8f, 61);
    shimmer.attack = 0.05f;
    s.Noise(shimmer);
    s.Normalize(0.85f);
    return s.TakeClip();
}

// One working stroke of a machine: a low motor chug, a hiss of air and a small clank.
AudioClip Machine(int rate) {
    Synth s(rate, 0.3f);
    ToneSpec chug = Sine(0.0f, 82.0f, 78.0f, 0.5f, 0.08f, 0.26f);
    chug.wave = Wave::SoftSquare;
    chug.attack = 0.01f;
    s.Tone(chug);
    s.Noise(Burst(0.0f, NoiseFilter::Bandpass, 900.0f, 3.0f, 0.9f, 0.06f, 0.2f, 71));
    ToneSpec clank = WithFm(Sine(0.03f, 640.0f, 640.0f, 0.3f, 0.04f, 0.12f), 2.7f, 3.0f, 0.01f);
    s.Tone(clank);
    s.Normalize(0.55f);
    return s.TakeClip();
}

// A chocolate bar lands on the carried stack: a light cardboard tap.
AudioClip Stack(int rate) {
    Synth s(rate, 0.08f);
    s.Noise(Burst(0.0f, NoiseFilter::Bandpass, 1800.0f, 1.5f, 0.8f, 0.01f, 0.04f, 81));
    s.Tone(Sine(0.0f, 900.0f, 700.0f, 0.4f, 0.015f, 0.07f));
    s.Normalize(0.5f);
    return s.TakeClip();
}

// A chocolate bar is set on a shelf: a clean wooden tock, higher than the box knock.
AudioClip Shelf(int rate) {
    Synth s(rate, 0.12f);
    ToneSpec tock = WithFm(Sine(0.0f, 620.0f, 600.0f, 0.7f, 0.035f, 0.11f), 2.3f, 1.0f, 0.015f);
    s.Tone(tock);
    s.Noise(Burst(0.0f, NoiseFilter::Bandpass, 2500.0f, 2.0f, 0.4f, 0.006f, 0.02f, 91));
    s.Normalize(0.5f);
    return s.TakeClip();
}

// A customer pays at the till: the drawer's clack, then the register's "ching".
AudioClip Till(int rate) {
    Synth s(rate, 0.7f);
    s.Noise(Burst(0.0f, NoiseFilter::Bandpass, 1200.0f, 1.0f, 0.8f, 0.015f, 0.05f, 101));
    s.Tone(Sine(0.0f, 180.0f, 120.0f, 0.4f, 0.03f, 0.08f));
    s.Tone(Bell(0.06f, Midi(100), 0.55f, 0.22f, 0.62f));  // E7
    s.Tone(Bell(0.06f, Midi(105), 0.3f, 0.16f, 0.5f));    // A7
    s.Normalize(0.75f);
    return s.TakeClip();
}

// The shop's sliding door: a soft swell of air.
AudioClip Door(int rate) {
    Synth s(rate, 0.5f);
    NoiseSpec air = Burst(0.0f, NoiseFilter::Lowpass, 500.0f, 0.9f, 0.9f, 0.14f, 0.48f, 111);
    air.cutoffEnd = 1600.0f;
    air.attack = 0.16f;
    s.Noise(air);
    s.Tone(Sine(0.0f, 110.0f, 100.0f, 0.08f, 0.2f, 0.45f));
    s.Normalize(0.4f);
    return s.TakeClip();
}

// An advertisement's reward: a fast major fanfare, a sprinkle of coins and a held chord.
AudioClip Reward(int rate) {
    Synth s(rate, 1.4f);
    const std::array<int, 5> run{72, 76, 79, 84, 88};  // C5 E5 G5 C6 E6
    for (size_t i = 0; i < run.size(); ++i) {
        s.Tone(Bell(0.055f * static_cast<float>(i), Midi(run[i]), 0.35f, 0.18f, 0.5f, 2.0f, 1.2f));
    }
    const std::array<float, 6> coins{0.28f, 0.36f, 0.41f, 0.5f, 0.57f, 0.66f};
    for (size_t i = 0; i < coins.size(); ++i)
        s.Tone(Bell(coins[i], 1760.0f * (i % 2 ? 1.122f : 1.0f), 0.2f, 0.06f, 0.2f));
    for (int note : {72, 76, 79, 84}) {
        ToneSpec pad = Sine(0.28f, Midi(note), Midi(note), 0.16f, 0.6f, 1.1f);
        pad.attack = 0.03f;
        pad.vibratoHz = 5.0f;
        pad.vibratoCents = 8.0f;
        s.Tone(pad);
    }
    s.Normalize(0.85f);
    return s.TakeClip();
}

// A button pressed: a tiny soft pop.
AudioClip Click(int rate) {
    Synth s(rate, 0.04f);
    s.Tone(Sine(0.0f, 1300.0f, 800.0f, 0.6f, 0.008f, 0.035f));
    s.Noise(Burst(0.0f, NoiseFilter::Highpass, 3000.0f, 0.7f, 0.15f, 0.002f, 0.008f, 121));
    s.Normalize(0.4f);
    return s.TakeClip();
}

// A footstep on grass: a soft, dull swish.
AudioClip StepGrass(int rate) {
    Synth s(rate, 0.12f);
    NoiseSpec swish = Burst(0.0f, NoiseFilter::Bandpass, 1400.0f, 0.9f, 0.7f, 0.03f, 0.1f, 131);
    swish.attack = 0.008f;
    swish.cutoffEnd = 900.0f;
    s.Noise(swish);
    s.Tone(Sine(0.0f, 95.0f, 70.0f, 0.25f, 0.02f, 0.06f));
    s.Normalize(0.35f);
    return s.TakeClip();
}

// A footstep on the sandy path: a short crunch of grains.
AudioClip StepPath(int rate) {
    Synth s(rate, 0.12f);
    for (int i = 0; i < 4; ++i)
        s.Noise(Burst(0.012f * static_cast<float>(i), NoiseFilter::Bandpass,
                      2600.0f + 500.0f * static_cast<float>(i), 1.4f, i == 0 ? 0.7f : 0.4f, 0.012f, 0.05f,
                      141u + static_cast<uint32_t>(i)));
    s.Tone(Sine(0.0f, 110.0f, 80.0f, 0.2f, 0.02f, 0.06f));
    s.Normalize(0.35f);
    return s.TakeClip();
}

// A footstep on a building's floor: a heel's tap and a low knock.
AudioClip StepFloor(int rate) {
    Synth s(rate, 0.1f);
    s.Noise(Burst(0.0f, NoiseFilter::Bandpass, 3200.0f, 2.0f, 0.5f, 0.006f, 0.03f, 151));
    s.Tone(WithFm(Sine(0.0f, 240.0f, 200.0f, 0.5f, 0.025f, 0.08f), 1.7f, 0.8f, 0.01f));
    s.Normalize(0.35f);
    return s.TakeClip();
}

/// A tone held for exactly `seconds` of a wrapping buffer: its start rises over the few
/// milliseconds its end fades over, so the seam keeps its level.
ToneSpec Held(float freq, float amp, float seconds) {
    ToneSpec t = Sine(0.0f, freq, freq, amp, 0.0f, seconds + 0.004f);
    t.attack = 0.004f;
    return t;
}

NoiseSpec HeldNoise(NoiseFilter filter, float cutoff, float q, float amp, float seconds, uint32_t seed) {
    NoiseSpec n = Burst(0.0f, filter, cutoff, q, amp, 0.0f, seconds + 0.004f, seed);
    n.attack = 0.004f;
    return n;
}

/// Brings a bed to the loudness every bed has (RMS 0.2), its rare peaks bent under 0.9: the
/// areas are heard equally loud whatever their sound is made of.
void LevelBed(Synth& s) {
    double sum = 0.0;
    for (float v : s.Samples()) sum += static_cast<double>(v) * v;
    const double rms = std::sqrt(sum / static_cast<double>(std::max<size_t>(s.Samples().size(), 1)));
    if (rms > 0.0) s.Gain(static_cast<float>(0.2 / rms));
    s.SoftClip(0.7f);
    float peak = 0.0f;
    for (float v : s.Samples()) peak = std::max(peak, std::fabs(v));
    if (peak > 0.9f) s.Normalize(0.9f);
}

/// The score's dice for an ambience: its own stream, the same bed on every start.
float Scatter(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state % 100000u) / 100000.0f;
}

// Garden: a steady breeze with slow gusts swelling through it.
AudioClip GardenBed(int rate, int side) {
    constexpr float kLength = 9.0f;
    Synth s(rate, kLength, true);
    const uint32_t seed = 200u + 17u * static_cast<uint32_t>(side);
    s.Noise(HeldNoise(NoiseFilter::Lowpass, 380.0f, 0.7f, 0.5f, kLength, seed));
    uint32_t dice = seed * 7919u + 1u;
    for (int g = 0; g < 5; ++g) {
        NoiseSpec gust = Burst(kLength * (static_cast<float>(g) + Scatter(dice) * 0.6f) / 5.0f,
                               NoiseFilter::Bandpass, 450.0f + 300.0f * Scatter(dice), 0.9f,
                               0.6f + 0.4f * Scatter(dice), 0.9f, 3.2f, seed + 1u + static_cast<uint32_t>(g));
        gust.attack = 1.1f;
        gust.cutoffEnd = gust.cutoff * 1.8f;
        s.Noise(gust);
    }
    // Leaves: a faint high rustle.
    s.Noise(HeldNoise(NoiseFilter::Bandpass, 4200.0f, 0.8f, 0.06f, kLength, seed + 9u));
    LevelBed(s);
    return s.TakeClip();
}

// Factory: the mains hum of the motors and the rattle of the belts' rollers.
AudioClip FactoryBed(int rate, int side) {
    constexpr float kLength = 7.0f;  // whole periods of every hum partial: the seam is in phase
    Synth s(rate, kLength, true);
    s.Tone(Held(60.0f, 0.12f, kLength));
    s.Tone(Held(120.0f, 0.09f, kLength));
    s.Tone(Held(180.0f, 0.04f, kLength));
    const uint32_t seed = 300u + 17u * static_cast<uint32_t>(side);
    s.Noise(HeldNoise(NoiseFilter::Lowpass, 220.0f, 0.8f, 0.2f, kLength, seed));
    // The motors' whine, faint and high.
    s.Tone(Held(860.0f, 0.012f, kLength));
    uint32_t dice = seed * 7919u + 3u;
    // Rollers: a clatter of clicks about nine a second, never quite even.
    for (float t = 0.0f; t < kLength; t += 0.095f + 0.03f * Scatter(dice))
        s.Noise(Burst(t, NoiseFilter::Bandpass, 2500.0f + 2500.0f * Scatter(dice), 1.2f,
                      0.5f + 0.4f * Scatter(dice), 0.006f, 0.03f, seed + static_cast<uint32_t>(t * 1000.0f)));
    LevelBed(s);
    return s.TakeClip();
}

// Market: the murmur of a crowd, many voices' syllables running together.
AudioClip MarketBed(int rate, int side) {
    constexpr float kLength = 6.5f;
    Synth s(rate, kLength, true);
    const uint32_t seed = 400u + 17u * static_cast<uint32_t>(side);
    s.Noise(HeldNoise(NoiseFilter::Bandpass, 550.0f, 0.8f, 0.18f, kLength, seed));
    uint32_t dice = seed * 7919u + 5u;
    for (float t = 0.0f; t < kLength; t += 0.02f + 0.05f * Scatter(dice)) {
        NoiseSpec syllable = Burst(t, NoiseFilter::Bandpass, 350.0f + 900.0f * Scatter(dice), 3.0f,
                                   0.25f + 0.35f * Scatter(dice), 0.06f, 0.1f + 0.12f * Scatter(dice),
                                   seed + static_cast<uint32_t>(t * 1000.0f));
        syllable.attack = 0.025f;
        s.Noise(syllable);
    }
    LevelBed(s);
    return s.TakeClip();
}

// A press lets off steam: a sharp hiss that dies away.
AudioClip Hiss(int rate) {
    Synth s(rate, 0.6f);
    NoiseSpec steam = Burst(0.0f, NoiseFilter::Highpass, 3500.0f, 0.8f, 0.8f, 0.18f, 0.55f, 161);
    steam.attack = 0.02f;
    steam.cutoffEnd = 2200.0f;
    s.Noise(steam);
    s.Normalize(0.6f);
    return s.TakeClip();
}

// A few words of a shopper nearby: voiced syllables, too soft and short to make out.
AudioClip Chatter(int rate) {
    Synth s(rate, 0.8f);
    constexpr float kSyllables[][3] = {
        {0.0f, 190.0f, 700.0f}, {0.16f, 210.0f, 1100.0f}, {0.3f, 180.0f, 500.0f}, {0.5f, 200.0f, 900.0f}};
    uint32_t seed = 171;
    for (const auto& syl : kSyllables) {
        ToneSpec voice = Sine(syl[0], syl[1], syl[1] * 0.92f, 0.3f, 0.06f, 0.14f);
        voice.wave = Wave::SoftSquare;
        voice.attack = 0.02f;
        s.Tone(voice);
        NoiseSpec vowel = Burst(syl[0], NoiseFilter::Bandpass, syl[2], 4.0f, 0.5f, 0.06f, 0.14f, ++seed);
        vowel.attack = 0.02f;
        s.Noise(vowel);
    }
    s.Normalize(0.5f);
    return s.TakeClip();
}

// A bird's call: a few quick whistled glides.
AudioClip Bird(int rate, int variant) {
    Synth s(rate, 0.7f);
    const float base = 2600.0f + 700.0f * static_cast<float>(variant);
    const int chirps = 2 + variant;
    for (int i = 0; i < chirps; ++i) {
        const float at = 0.11f * static_cast<float>(i);
        ToneSpec c =
            Sine(at, base * (i % 2 ? 1.25f : 1.0f), base * (i % 2 ? 0.95f : 1.4f), 0.5f, 0.03f, 0.08f);
        c.attack = 0.01f;
        c.vibratoHz = 30.0f;
        c.vibratoCents = 60.0f;
        s.Tone(c);
    }
    s.Normalize(0.8f);
    return s.TakeClip();
}

engine::SoundSettings Settings(float cooldown, int maxVoices, int priority) {
    engine::SoundSettings s;
    s.cooldown = cooldown;
    s.maxVoices = maxVoices;
    s.priority = priority;
    return s;
}

}  // namespace

const std::vector<SoundMgrBank::Effect>& SoundMgrBank::Effects() {
    // Priorities: 0 background machinery, 1 frequent small events, 2 the player's own actions,
    // 3 rewards that must always be heard.
    static const std::vector<Effect> effects{
        {"chop", Settings(0.08f, 2, 2), 0.9f, 0.06f, false, Chop},
        {"pod", Settings(0.05f, 3, 1), 0.7f, 0.08f, false, Pod},
        {"boxup", Settings(0.2f, 1, 2), 0.85f, 0.03f, false, BoxUp},
        {"coin", Settings(0.045f, 3, 1), 0.6f, 0.0f, true, Coin},
        {"unlock", Settings(0.3f, 1, 3), 0.9f, 0.0f, false, Unlock},
        {"levelup", Settings(0.5f, 1, 3), 0.95f, 0.0f, false, LevelUp, true},
        {"machine", Settings(0.7f, 2, 0), 0.45f, 0.05f, false, Machine},
        {"stack", Settings(0.04f, 3, 1), 0.6f, 0.0f, true, Stack},
        {"shelf", Settings(0.04f, 3, 1), 0.6f, 0.08f, false, Shelf},
        {"till", Settings(0.25f, 2, 2), 0.8f, 0.0f, false, Till},
        {"door", Settings(1.2f, 1, 0), 0.5f, 0.05f, false, Door},
        {"reward", Settings(0.5f, 1, 3), 0.95f, 0.0f, false, Reward, true},
        {"click", Settings(0.03f, 2, 2), 0.6f, 0.0f, false, Click},
        {"step_grass", Settings(0.12f, 2, 0), 0.3f, 0.1f, false, StepGrass},
        {"step_path", Settings(0.12f, 2, 0), 0.3f, 0.1f, false, StepPath},
        {"step_floor", Settings(0.12f, 2, 0), 0.28f, 0.08f, false, StepFloor},
    };

    return effects;
}

AudioClip SoundMgrBank::Bed(int area, int side, int rate) {
    switch (area) {
        case Factory:
            return FactoryBed(rate, side);
        case Market:
            return MarketBed(rate, side);
        case Garden:
        default:
            return GardenBed(rate, side);
    }
}

AudioClip SoundMgrBank::Spot(int area, int variant, int rate) {
    switch (area) {
        case Factory:
            return variant == 1 ? Hiss(rate) : Machine(rate);
        case Market:
            return variant == 1 ? Chatter(rate) : Door(rate);
        case Garden:
        default:
            return Bird(rate, variant % SpotVariants);
    }
}
