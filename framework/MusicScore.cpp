/*
 * Composes a looping piece of music from a small table per world and feeds it to a mixer bar by
 * bar. The constructor does the heavy work: Compose picks the theme, writes every note of the form
 * into events_ and has each distinct instrument and pitch drawn once as a mixer clip. Restart then
 * sets the frame where the form begins, and repeated Schedule calls hand over the notes of the
 * bars that start before a given frame, going round the form endlessly. Chance comes from a
 * generator with a fixed seed per theme, so a world sounds the same each time.
 */
#include "framework/MusicScore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/StreamMixer.h"
#include "engine/audio/Synth.h"

namespace {

using engine::NoiseFilter;
using engine::NoiseSpec;
using engine::Synth;
using engine::ToneSpec;
using engine::Wave;

// The position of each name is part of the clip key in Compose, and Shaker also serves as the
// default case of Draw.
enum class Instrument { Bass, Keys, Pluck, Flute, Bell, Pad, Kick, Clap, Shaker };

/// How one section is played; 0 leaves the part out.
struct Section {
    // An index into kProgressions, so 0 is a real choice here and not a silent part. Compose wraps
    // it by the table's size.
    int progression = 0;
    int drums = 0;       ///< 1 kick and clap with eighth shakers, 2 busier with sixteenths, 3 half time
    int bass = 0;        ///< 1 roots on 1 and 3, 2 syncopated with fifths, 3 walking quarters
    int keys = 0;        ///< 1 off-beat stabs, 2 eighth arpeggios, 3 held pad chords
    int lead = 0;        ///< 1 a tune, 2 a busy tune, 3 a few long notes
    bool bells = false;  ///< a high answering line every second beat
};

// The defaults are the first world's sound, so ThemeOf sets only the seed and the form for it. A
// scale needs seven ascending semitone offsets, because noteOf treats seven degrees as one octave.
struct Theme {
    float bpm = 104.0f;
    int tonic = 60;  ///< MIDI note of the scale's first degree in the tune's octave
    std::array<int, 7> scale{0, 2, 4, 5, 7, 9, 11};
    Instrument lead = Instrument::Pluck;
    uint32_t seed = 1;
    std::array<Section, MusicScore::Sections> form{};
};

/// Chord roots, as scale degrees, of eight bars.
constexpr std::array<std::array<int, 8>, 6> kProgressions{{
    {0, 4, 5, 3, 0, 4, 3, 4},
    {5, 3, 0, 4, 5, 3, 4, 4},
    {3, 4, 2, 5, 1, 4, 0, 0},
    {0, 5, 1, 4, 0, 5, 3, 4},
    {1, 4, 0, 5, 1, 4, 3, 4},
    {3, 0, 4, 5, 3, 0, 1, 4},
}};

// Any world other than 1 gets the first theme.
Theme ThemeOf(int world) {
    Theme t;
    if (world == 1) {
        // Dusk in the second world: slower, D dorian, a breathy flute for the tune.
        t.bpm = 92.0f;
        t.tonic = 62;
        t.scale = {0, 2, 3, 5, 7, 9, 10};
        t.lead = Instrument::Flute;
        t.seed = 7211;
        // Rows are positional: progression, drums, bass, keys, lead, bells. The first row, 5 0 1 3
        // 3 false, opens without drums: plain bass roots, held pad chords and a few long lead
        // notes over progression 5.
        t.form = {{{5, 0, 1, 3, 3, false},
                   {1, 3, 2, 2, 1, false},
                   {3, 1, 1, 1, 2, false},
                   {2, 0, 3, 3, 3, true},
                   {5, 2, 2, 2, 1, false},
                   {0, 1, 3, 1, 2, true},
                   {4, 3, 1, 3, 1, true},
                   {1, 2, 2, 2, 2, false}}};
        return t;
    }
    // Morning in the first world: C major, bright plucks.
    t.seed = 1301;
    t.form = {{{0, 0, 1, 3, 3, true},
               {0, 1, 2, 1, 1, false},
               {1, 1, 1, 2, 2, false},
               {0, 2, 3, 2, 2, true},
               {2, 3, 3, 3, 3, false},
               {3, 2, 2, 2, 2, false},
               {1, 1, 3, 1, 1, true},
               {4, 1, 2, 2, 1, false}}};
    return t;
}

float Midi(int note) {
    return 440.0f * std::exp2(static_cast<float>(note - 69) / 12.0f);
}

/// xorshift32 of the score's own: the same theme every time, the game's random numbers untouched.
class Dice {
public:
    // Xorshift never leaves a zero state, so a zero seed is replaced by 1.
    explicit Dice(uint32_t seed) : state_(seed ? seed : 1u) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Gives 0 to n - 1. An n of zero or less counts as 1, which yields 0 and avoids a division by
    // zero, yet still uses up one number of the sequence.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(std::max(n, 1))); }
    // Ranges from 0 to 0.9999 in steps of one ten-thousandth and never reaches 1.
    float Unit() { return static_cast<float>(Next() % 10000u) / 10000.0f; }

private:
    uint32_t state_;
};

/// One note of an instrument (drums ignore the pitch), drawn at full level.
engine::AudioClip Draw(Instrument inst, int note, int rate) {
    const float f = Midi(note);
    switch (inst) {
        case Instrument::Bass: {
            Synth s(rate, 0.6f);
            ToneSpec t;
            t.freq = f;
            t.amp = 0.32f;
            t.attack = 0.006f;
            t.decay = 0.24f;
            t.length = 0.58f;
            t.wave = Wave::Triangle;
            s.Tone(t);
            return s.TakeClip();
        }
        case Instrument::Keys: {
            // A marimba: a sine with a quickly fading fourth partial.
            Synth s(rate, 0.42f);
            ToneSpec t;
            t.freq = f;
            t.amp = 0.09f;
            t.decay = 0.16f;
            t.length = 0.4f;
            s.Tone(t);
            // The same spec is reused, so whatever is not set again here carries over from the
            // first tone.
            t.freq = f * 3.93f;
            t.amp = 0.025f;
            t.decay = 0.03f;
            t.length = 0.1f;
            s.Tone(t);
            return s.TakeClip();
        }
        case Instrument::Pluck: {
            Synth s(rate, 0.62f);
            ToneSpec t;
            t.freq = f;
            t.amp = 0.2f;
            t.attack = 0.003f;
            t.decay = 0.28f;
            t.length = 0.6f;
            t.fmRatio = 1.0f;
            t.fmIndex = 1.4f;
            t.fmDecay = 0.06f;
            s.Tone(t);
            return s.TakeClip();
        }
        case Instrument::Flute: {
            Synth s(rate, 0.82f);
            ToneSpec t;
            t.freq = f;
            t.amp = 0.17f;
            t.attack = 0.04f;
            t.decay = 0.45f;
            t.length = 0.8f;
            t.wave = Wave::Triangle;
            t.vibratoHz = 5.2f;
            t.vibratoCents = 12.0f;
            s.Tone(t);
            NoiseSpec breath;
            breath.filter = NoiseFilter::Bandpass;
            breath.cutoff = f * 2.0f;
            breath.q = 2.0f;
            breath.amp = 0.05f;
            breath.attack = 0.03f;
            breath.decay = 0.12f;
            breath.length = 0.3f;
            // Seeding from the pitch gives each note its own breath noise that is still identical
            // on every run; note 60 gives 1867.
            breath.seed = static_cast<uint32_t>(note) * 31u + 7u;
            s.Noise(breath);
            return s.TakeClip();
        }
        case Instrument::Bell: {
            Synth s(rate, 1.3f);
            ToneSpec t;
            t.freq = f;
            t.amp = 0.1f;
            t.attack = 0.001f;
            t.decay = 0.5f;
            t.length = 1.25f;
            // A ratio that is not a whole number puts the FM sidebands off the harmonic series,
            // which gives the metallic colour.
            t.fmRatio = 3.5f;
            t.fmIndex = 1.2f;
            t.fmDecay = 0.15f;
            s.Tone(t);
            return s.TakeClip();
        }
        case Instrument::Pad: {
            Synth s(rate, 2.0f);
            ToneSpec t;
            t.freq = f;
            t.amp = 0.05f;
            t.attack = 0.35f;
            t.decay = 0.9f;
            t.length = 1.95f;
            t.vibratoHz = 4.0f;
            t.vibratoCents = 6.0f;
            s.Tone(t);
            t.wave = Wave::Triangle;
            // At 261.6 Hz the second tone lies about 0.8 Hz higher, so the two fundamentals drift
            // in and out of step roughly every 1.3 seconds. Attack, decay, length and vibrato
            // carry over from the first tone.
            t.freq = f * 1.003f;  // a slight detune: the pad breathes
            t.amp = 0.03f;
            s.Tone(t);
            return s.TakeClip();
        }
        case Instrument::Kick: {
            Synth s(rate, 0.2f);
            ToneSpec t;
            // The drum's thump is a pitch falling from 110 to 45 Hz; the note argument plays no
            // part.
            t.freq = 110.0f;
            t.freqEnd = 45.0f;
            t.amp = 0.3f;
            t.decay = 0.06f;
            t.length = 0.2f;
            s.Tone(t);
            return s.TakeClip();
        }
        case Instrument::Clap: {
            Synth s(rate, 0.13f);
            NoiseSpec n;
            n.filter = NoiseFilter::Bandpass;
            n.cutoff = 1800.0f;
            n.q = 0.8f;
            n.amp = 0.26f;
            n.decay = 0.035f;
            n.length = 0.12f;
            n.seed = 1001;
            s.Noise(n);
            return s.TakeClip();
        }
        case Instrument::Shaker:
        default: {
            Synth s(rate, 0.05f);
            NoiseSpec n;
            n.filter = NoiseFilter::Bandpass;
            n.cutoff = 7500.0f;
            n.q = 0.8f;
            n.amp = 0.12f;
            n.decay = 0.012f;
            n.length = 0.045f;
            n.seed = 1002;
            s.Noise(n);
            return s.TakeClip();
        }
    }
}

// Fixed stage positions, with keys and bells on the opposite side from the lead and the shaker.
// Bass, pad and kick fall to the centre, though Compose spreads the pad chords and the arpeggios
// with pans of its own.
float PanOf(Instrument inst) {
    switch (inst) {
        case Instrument::Keys:
            return -0.35f;
        case Instrument::Pluck:
        case Instrument::Flute:
            return 0.25f;
        case Instrument::Bell:
            return -0.5f;
        case Instrument::Shaker:
            return 0.45f;
        case Instrument::Clap:
            return 0.1f;
        default:
            return 0.0f;
    }
}

}  // namespace

// The mixer is kept by pointer and used by every Schedule call, so it must outlive the score. The
// rate is held to at least 1, so that bars have a positive length in frames.
MusicScore::MusicScore(int world, int sampleRate, engine::StreamMixer& mixer, int bus)
    : world_(world == 1 ? 1 : 0), bus_(bus), sampleRate_(std::max(sampleRate, 1)), mixer_(&mixer) {
    Compose(sampleRate_, mixer);
}

// Appends to events_ without clearing it, so it is to run once per score. The order of the dice
// calls is part of the composition: adding, removing or moving a single draw changes every random
// choice after it.
void MusicScore::Compose(int rate, engine::StreamMixer& mixer) {
    const Theme theme = ThemeOf(world_);
    const float beat = 60.0f / theme.bpm;
    // A bar is four beats: at 104 bpm a beat lasts about 0.577 s and a bar about 2.308 s.
    barSeconds_ = 4.0 * beat;
    Dice dice(theme.seed);
    std::map<int, int> clips;  // instrument * 128 + note -> the mixer's clip
    auto clipOf = [&](Instrument inst, int note) {
        // Each instrument owns a block of 128 keys, so pitches of different instruments cannot
        // collide: Keys at note 60 is 1 * 128 + 60 = 188. Drums pass note 0 and so share one clip
        // each.
        const int key = static_cast<int>(inst) * 128 + std::clamp(note, 0, 127);
        auto it = clips.find(key);
        if (it != clips.end()) return it->second;
        const int id = mixer.AddClip(Draw(inst, note, rate));
        clips.emplace(key, id);
        return id;
    };
    // Scale degree (any octave) to a MIDI note.
    auto noteOf = [&](int degree) {
        // Rounding down, not towards zero, keeps the scale index within 0 to 6 for negative
        // degrees. In C major degree 9 gives octave 1, index 2 and note 76; degree -1 gives octave
        // -1, index 6 and note 59.
        const int octave = static_cast<int>(std::floor(static_cast<float>(degree) / 7.0f));
        return theme.tonic + 12 * octave + theme.scale[static_cast<size_t>(degree - 7 * octave)];
    };
    auto add = [&](int bar, float at, Instrument inst, int note, float velocity, float pan) {
        Event e;
        e.bar = bar;
        e.beat = at;
        e.clip = clipOf(inst, note);
        // Velocity and pan are folded into the two channel gains here, so Schedule has nothing
        // left to compute but the time.
        engine::AudioSystem::PanGains(velocity, pan, &e.left, &e.right);
        events_.push_back(e);
    };

    int tune = 9;  // the tune's degree: it wanders from bar to bar and section to section
    for (int si = 0; si < Sections; ++si) {
        const Section& sec = theme.form[static_cast<size_t>(si)];
        // Each progression holds eight roots and is indexed by the bar within the section, so
        // SectionBars must not exceed eight.
        const auto& roots = kProgressions[static_cast<size_t>(sec.progression) % kProgressions.size()];
        for (int b = 0; b < SectionBars; ++b) {
            const int bar = si * SectionBars + b;
            const int root = roots[static_cast<size_t>(b)];
            // Every second scale degree from the root makes a triad, and the scale decides whether
            // it is major or minor. Root 0 gives degrees 0, 2, 4, which are C, E, G in the first
            // theme.
            const std::array<int, 3> chord{root, root + 2, root + 4};
            const bool phraseEnd = b % 4 == 3;
            const bool fill = b == SectionBars - 1;

            switch (sec.drums) {
                case 1:
                case 2:
                    for (float at : {0.0f, 2.0f}) add(bar, at, Instrument::Kick, 0, 1.0f, 0.0f);
                    if (sec.drums == 2) add(bar, 2.5f, Instrument::Kick, 0, 0.7f, 0.0f);
                    for (float at : {1.0f, 3.0f})
                        add(bar, at, Instrument::Clap, 0, 0.9f, PanOf(Instrument::Clap));
                    // Both grids fill the four beats: 8 steps of 0.5 or 16 of 0.25. Even steps are
                    // accented at 0.9 and odd ones start from 0.55, each with up to 0.1 of random
                    // lift so the pattern does not sound mechanical.
                    for (int e = 0; e < (sec.drums == 2 ? 16 : 8); ++e) {
                        const float step = sec.drums == 2 ? 0.25f : 0.5f;
                        const float v = (e % 2 ? 0.55f : 0.9f) + 0.1f * dice.Unit();
                        add(bar, step * static_cast<float>(e), Instrument::Shaker, 0, v,
                            PanOf(Instrument::Shaker));
                    }
                    // In a section's last bar these follow the clap on beat 3.0, making a run of
                    // four sixteenths into the next section.
                    if (fill)
                        for (float at : {3.25f, 3.5f, 3.75f}) add(bar, at, Instrument::Clap, 0, 0.6f, -0.2f);
                    break;
                case 3:
                    add(bar, 0.0f, Instrument::Kick, 0, 1.0f, 0.0f);
                    if (b % 2 == 1) add(bar, 1.5f, Instrument::Kick, 0, 0.6f, 0.0f);
                    // One clap in the middle of the bar, in place of the two at 1.0 and 3.0, is
                    // what makes the beat feel half as fast.
                    add(bar, 2.0f, Instrument::Clap, 0, 0.9f, PanOf(Instrument::Clap));
                    for (int q = 0; q < 4; ++q)
                        add(bar, static_cast<float>(q) + 0.5f, Instrument::Shaker, 0, 0.7f,
                            PanOf(Instrument::Shaker));
                    break;
                default:
                    break;
            }

            // Two octaves below the tune's register; root 0 in C major becomes note 36.
            const int bassRoot = noteOf(root) - 24;
            switch (sec.bass) {
                case 1:
                    add(bar, 0.0f, Instrument::Bass, bassRoot, 1.0f, 0.0f);
                    add(bar, 2.0f, Instrument::Bass, bassRoot, 0.85f, 0.0f);
                    break;
                case 2:
                    add(bar, 0.0f, Instrument::Bass, bassRoot, 1.0f, 0.0f);
                    add(bar, 1.5f, Instrument::Bass, noteOf(root + 4) - 24, 0.75f, 0.0f);
                    add(bar, 2.0f, Instrument::Bass, bassRoot, 0.9f, 0.0f);
                    add(bar, 3.5f, Instrument::Bass, bassRoot + 12, 0.7f, 0.0f);
                    break;
                case 3: {
                    // The last bar looks ahead to the first chord of its own section, not to that
                    // of the section that follows.
                    const int next = roots[static_cast<size_t>((b + 1) % SectionBars)];
                    // The fourth quarter lands one scale degree above or below the next root, to
                    // lead into it. With root 0 and next root 4 the walk is 0, 2, 4 and then 3 or
                    // 5, before the next bar starts on 4.
                    const std::array<int, 4> walk{root, root + 2, root + 4, next + (dice.Below(2) ? 1 : -1)};
                    for (int q = 0; q < 4; ++q)
                        add(bar, static_cast<float>(q), Instrument::Bass,
                            noteOf(walk[static_cast<size_t>(q)]) - 24, q == 0 ? 1.0f : 0.8f, 0.0f);
                    break;
                }
                default:
                    break;
            }

            switch (sec.keys) {
                case 1:
                    for (float at : {1.0f, 1.5f, 3.0f})
                        for (int d : chord)
                            add(bar, at, Instrument::Keys, noteOf(d), 1.0f, PanOf(Instrument::Keys));
                    break;
                case 2: {
                    // Up and down the chord in eighths, an octave spread.
                    const std::array<int, 8> shape{0, 1, 2, 3, 2, 1, 2, 1};
                    for (int e = 0; e < 8; ++e) {
                        const int s = shape[static_cast<size_t>(e)];
                        const int d = s == 3 ? root + 7 : chord[static_cast<size_t>(s)];
                        add(bar, 0.5f * static_cast<float>(e), Instrument::Keys, noteOf(d),
                            e % 2 ? 0.75f : 1.0f, e % 2 ? -0.55f : -0.15f);
                    }
                    break;
                }
                case 3:
                    // Pads sit seven degrees, one octave, below the other chords, with the three
                    // voices spread left, centre and right. Odd bars strike the chord again more
                    // softly at beat 2.
                    for (size_t i = 0; i < chord.size(); ++i)
                        add(bar, 0.0f, Instrument::Pad, noteOf(chord[i] - 7), 1.0f,
                            i == 1 ? 0.0f : (i ? 0.45f : -0.45f));
                    if (b % 2 == 1)
                        for (size_t i = 0; i < chord.size(); ++i)
                            add(bar, 2.0f, Instrument::Pad, noteOf(chord[i] - 7), 0.7f, i ? 0.3f : -0.3f);
                    break;
                default:
                    break;
            }

            if (sec.lead > 0) {
                // Rhythms in eighths; a phrase's fourth bar rests on a chord tone.
                static constexpr std::array<std::array<int, 8>, 4> tuneRhythm{{{1, 0, 1, 0, 1, 1, 1, 0},
                                                                               {1, 0, 0, 1, 1, 0, 1, 0},
                                                                               {1, 1, 1, 0, 1, 0, 0, 0},
                                                                               {1, 0, 1, 1, 0, 1, 1, 0}}};
                static constexpr std::array<std::array<int, 8>, 3> busyRhythm{
                    {{1, 1, 1, 1, 1, 0, 1, 1}, {1, 0, 1, 1, 1, 1, 0, 1}, {1, 1, 0, 1, 1, 1, 1, 0}}};
                static constexpr std::array<std::array<int, 8>, 3> sparseRhythm{
                    {{1, 0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 1, 0}, {1, 0, 0, 0, 0, 0, 0, 0}}};
                // Draws no dice. Its onsets all fall on even eighths, so they take the chord-tone
                // branch below, and the last one at beat 2 leaves the rest of the bar open between
                // phrases.
                static constexpr std::array<int, 8> endRhythm{1, 0, 1, 0, 1, 0, 0, 0};
                std::array<int, 8> rhythm{};
                if (phraseEnd)
                    rhythm = endRhythm;
                else if (sec.lead == 2)
                    rhythm = busyRhythm[static_cast<size_t>(dice.Below(3))];
                else if (sec.lead == 3)
                    rhythm = sparseRhythm[static_cast<size_t>(dice.Below(3))];
                else
                    rhythm = tuneRhythm[static_cast<size_t>(dice.Below(4))];
                // Sparse sections swap the plucked lead for a bell, which rings longer; the flute
                // theme keeps its flute.
                const Instrument inst =
                    sec.lead == 3 && theme.lead == Instrument::Pluck ? Instrument::Bell : theme.lead;
                int lastOnset = -1;
                for (int e = 0; e < 8; ++e) {
                    if (!rhythm[static_cast<size_t>(e)]) continue;
                    lastOnset = e;
                    if (e % 2 == 0) {
                        // On the beat: the chord tone nearest to where the tune is.
                        int best = tune, bestGap = 99;
                        // Tries the chord in three octaves. A random one-in-four penalty of 1
                        // varies close calls: from tune 8 over chord 0, 2, 4, degrees 7 and 9 are
                        // equally near and 7 wins by coming first, unless it alone is penalised.
                        for (int octave = 0; octave < 3; ++octave)
                            for (int d : chord) {
                                const int c = d + 7 * octave;
                                const int gap = std::abs(c - tune) + (dice.Below(4) == 0 ? 1 : 0);
                                if (gap < bestGap) bestGap = gap, best = c;
                            }
                        tune = best;
                    } else {
                        static constexpr std::array<int, 4> steps{-2, -1, 1, 2};
                        int step = steps[static_cast<size_t>(dice.Below(4))];
                        // Near the edges the step is turned back towards the middle: above 12 it
                        // goes down, below 6 it goes up.
                        if (tune > 12) step = -std::abs(step);
                        if (tune < 6) step = std::abs(step);
                        tune += step;
                    }
                    // Keeps the lead in its register after a chord-tone jump too. With the tune on
                    // 14 and a root of 1 the nearest tone can be 15, which is pulled back to 14.
                    tune = std::clamp(tune, 4, 14);
                    const float v = (e % 2 ? 0.8f : 1.0f) - 0.1f * dice.Unit();
                    add(bar, 0.5f * static_cast<float>(e), inst, noteOf(tune), v, PanOf(inst));
                }
                (void)lastOnset;
            }

            // Each of the two slots sounds with a chance of two in three, and only a sounding one
            // draws again for its chord tone. Adding 14 lifts it two octaves: degree 2 becomes 16,
            // note 88 in C major.
            if (sec.bells && b % 2 == 0)
                for (float at : {1.0f, 3.0f})
                    if (dice.Below(3) != 0)
                        add(bar, at, Instrument::Bell, noteOf(chord[static_cast<size_t>(dice.Below(3))] + 14),
                            0.8f, at < 2.0f ? -0.5f : 0.5f);
        }
    }
    // Schedule takes events as consecutive runs of equal bar numbers, so this order must hold.
    // Beats inside a bar may stay unsorted, since each note carries its own frame.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const Event& a, const Event& b) { return a.bar < b.bar; });
}

// The exact length in seconds; Schedule rounds it to whole frames.
double MusicScore::FormSeconds() const {
    return barSeconds_ * Sections * SectionBars;
}

// Takes the absolute frame at which bar 0 is to sound. Only the score's own position is reset;
// notes already given to the mixer are not taken back here.
void MusicScore::Restart(int64_t frame) {
    playing_ = true;
    formStart_ = frame;
    nextBar_ = 0;
    nextEvent_ = 0;
}

// Hands over whole bars, so notes may lie beyond `to`. Calling again with the same `to` adds
// nothing, and a larger one resumes at the next bar, catching up on several bars if needed.
void MusicScore::Schedule(int64_t to) {
    constexpr int kBars = Sections * SectionBars;
    const double rate = static_cast<double>(sampleRate_);
    // Each pass of the form lasts the same whole number of frames: the passes are alike to the sample.
    const int64_t formFrames = std::llround(kBars * barSeconds_ * rate);
    while (playing_) {
        const int bar = nextBar_ % kBars;
        // Computed from the start of the pass each time, so rounding never adds up. At 48000 Hz
        // and 104 bpm a bar is 110769.23 frames, and bars 1, 2 and 3 start at 110769, 221538 and
        // 332308.
        const int64_t barFrame = formStart_ + static_cast<int64_t>(nextBar_ / kBars) * formFrames +
                                 std::llround(static_cast<double>(bar) * barSeconds_ * rate);
        if (barFrame >= to) return;
        // Every pass replays the same event list, so the cursor returns to its start with bar 0.
        if (bar == 0) nextEvent_ = 0;
        for (; nextEvent_ < events_.size() && events_[nextEvent_].bar == bar; ++nextEvent_) {
            const Event& e = events_[nextEvent_];
            // The beat is turned into a fraction of the bar: beat 2 is half of barSeconds_ after
            // the bar's first frame.
            const int64_t at =
                barFrame + std::llround(static_cast<double>(e.beat) * barSeconds_ / 4.0 * rate);
            mixer_->AddNote(e.clip, bus_, at, e.left, e.right);
        }
        ++nextBar_;
    }
}
