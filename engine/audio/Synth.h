#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

/// Shape of a tone's oscillator.
enum class Wave {
    Sine,
    Triangle,
    SoftSquare,  ///< a rounded square (hollow, woody): tanh of a driven sine
};

/// One tone: an oscillator with a glide, an optional frequency modulator (bells, metal, wood)
/// and an envelope of a linear attack and an exponential decay. Times in seconds, Hz.
struct ToneSpec {
    float start = 0.0f;    ///< onset in the buffer
    float length = 0.2f;   ///< the tone ends here, with a 4 ms fade so it never clicks
    float freq = 440.0f;   ///< frequency at the onset
    float freqEnd = 0.0f;  ///< frequency at the end (exponential glide); 0 keeps `freq`
    float amp = 0.5f;      ///< peak amplitude of the envelope
    float attack = 0.002f;
    float decay = 0.0f;  ///< time constant of the exponential decay after the attack; 0 sustains
    Wave wave = Wave::Sine;
    float fmRatio = 0.0f;  ///< modulator frequency as a multiple of the carrier; 0 means no FM
    float fmIndex = 0.0f;  ///< modulation index at the onset (radians of phase swing)
    float fmDecay = 0.0f;  ///< time constant of the index; 0 keeps it constant
    float vibratoHz = 0.0f;
    float vibratoCents = 0.0f;
};

/// Kind of filter a noise burst goes through.
enum class NoiseFilter { Lowpass, Bandpass, Highpass };

/// A burst of white noise through a resonant filter whose cutoff may sweep, with the same
/// envelope as a tone. The seed fixes the noise, so a sound is the same on every start.
struct NoiseSpec {
    float start = 0.0f;
    float length = 0.1f;
    float amp = 0.5f;
    float attack = 0.001f;
    float decay = 0.0f;
    NoiseFilter filter = NoiseFilter::Lowpass;
    float cutoff = 4000.0f;  ///< Hz at the onset
    float cutoffEnd = 0.0f;  ///< Hz at the end (exponential sweep); 0 keeps `cutoff`
    float q = 0.707f;        ///< filter resonance
    uint32_t seed = 1;
};

/// A mono buffer that sounds are drawn into, one tone or noise burst at a time (added, so they
/// mix). A wrapping buffer folds whatever runs past its end back to its start: a loop drawn
/// into it repeats without a seam.
class Synth {
public:
    /// A silent buffer of `seconds` at `sampleRate`.
    Synth(int sampleRate, float seconds, bool wrap = false);

    void Tone(const ToneSpec& tone);
    void Noise(const NoiseSpec& noise);
    /// Scales every sample.
    void Gain(float factor);
    /// Scales the buffer so that its largest absolute sample is `peak` (a silent one stays silent).
    void Normalize(float peak);
    /// Soft-limits samples above `threshold` towards 1 (tanh knee); keeps quiet parts untouched.
    void SoftClip(float threshold);

    int SampleRate() const { return rate_; }
    const std::vector<float>& Samples() const { return samples_; }
    /// The finished clip (the buffer is moved out).
    AudioClip TakeClip();

private:
    void Add(int64_t index, float value);

    int rate_;
    bool wrap_;
    std::vector<float> samples_;
};

}  // namespace engine
