/*
 * Draws tones and filtered noise bursts into a float buffer by adding sample values, so
 * overlapping sounds mix. Tone and Noise turn their times into a first index and a sample count,
 * then send each value through Add, which alone decides whether an index wraps or is dropped.
 * Gain, Normalize and SoftClip rework whatever has been drawn so far, so they belong after the
 * last sound: a later one can push the peak up again. TakeClip ends the work by moving the samples
 * out.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kPi = 3.14159265359f;
/// Every tone and burst fades out over its last few milliseconds: a cut never clicks.
constexpr float kEndFade = 0.004f;

/// Samples drawn: a decaying envelope is cut once it has fallen 100 dB below its peak.
int64_t SampleCount(float length, float attack, float decay, float amp, float rate) {
    // The decay reaches an amplitude of 1e-5 when amp * exp(-x / decay) does, so x = decay *
    // ln(amp * 1e5). With amp 0.5 and decay 0.1 that is about 1.08 s after the attack. For amp
    // below 1e-5 the logarithm is negative, hence the clamp at zero below.
    float seconds = length;
    if (decay > 0.0f && amp > 0.0f) seconds = std::min(seconds, attack + decay * std::log(amp * 1e5f));
    return static_cast<int64_t>(std::max(seconds, 0.0f) * rate);
}

float Envelope(float t, float length, float attack, float decay) {
    float e = 1.0f;
    if (attack > 0.0f && t < attack) {
        e = t / attack;
    } else if (decay > 0.0f) {
        e = std::exp(-(t - attack) / decay);
    }
    // The fade multiplies whatever the attack or decay gave: 2 ms before the end the factor is
    // 0.5. A burst shorter than kEndFade is faded from its first sample.
    const float tail = length - t;
    if (tail < kEndFade) e *= std::max(tail, 0.0f) / kEndFade;
    return e;
}

float Oscillator(Wave wave, float phase) {
    switch (wave) {
        case Wave::Triangle:
            // asin(sin(phase)) folds the phase into -pi/2..pi/2 with straight slopes; 2/pi scales
            // that to -1..1.
            return (2.0f / kPi) * std::asin(std::sin(phase));
        case Wave::SoftSquare: {
            // tanh(3) is about 0.995, so this brings the peak back to 1.
            static const float norm = 1.0f / std::tanh(3.0f);
            return std::tanh(3.0f * std::sin(phase)) * norm;
        }
        case Wave::Sine:
        default:
            return std::sin(phase);
    }
}

/// xorshift32: a fixed noise stream of our own, so drawing sounds never touches the game's
/// seeded random numbers.
float NextNoise(uint32_t& state) {
    // A zero state would stay zero for good, so the caller must pass a nonzero one.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) * (2.0f / 4294967295.0f) - 1.0f;
}

}  // namespace

Synth::Synth(int sampleRate, float seconds, bool wrap)
    : rate_(std::max(sampleRate, 1)),
      wrap_(wrap),
      samples_(static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(rate_) + 0.5f), 0.0f) {}

void Synth::Add(int64_t index, float value) {
    const int64_t n = static_cast<int64_t>(samples_.size());
    if (n == 0) return;
    if (wrap_) {
        // The remainder keeps the sign of the index: with n = 100, index -3 stays -3 and the next
        // line makes it 97.
        index %= n;
        if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
        return;
    }
    samples_[static_cast<size_t>(index)] += value;
}

void Synth::Tone(const ToneSpec& s) {
    // The glide takes the logarithm of freqEnd / freq, so the frequency must be above zero.
    if (s.length <= 0.0f || s.freq <= 0.0f) return;
    const float rate = static_cast<float>(rate_);
    const int64_t first = static_cast<int64_t>(std::lround(s.start * rate));
    const int64_t count = SampleCount(s.length, s.attack, s.decay, s.amp, rate);
    // Glide, decay and the modulator's fading are exponential: each is one multiplication a
    // sample, in double so that long notes do not drift.
    const double glideStep =
        s.freqEnd > 0.0f ? std::exp(std::log(s.freqEnd / s.freq) / (s.length * rate)) : 1.0;
    const double decayStep = s.decay > 0.0f ? std::exp(-1.0 / (s.decay * rate)) : 1.0;
    const double indexStep = s.fmDecay > 0.0f ? std::exp(-1.0 / (s.fmDecay * rate)) : 1.0;
    const int64_t attackSamples = static_cast<int64_t>(s.attack * rate);
    // Negative for a tone shorter than the fade, which then covers all of it.
    const int64_t fadeFrom = static_cast<int64_t>((s.length - kEndFade) * rate);
    double f = s.freq, decay = 1.0, index = s.fmIndex;
    float phase = 0.0f, modPhase = 0.0f;
    for (int64_t i = 0; i < count; ++i) {
        float freq = static_cast<float>(f);
        if (s.vibratoHz > 0.0f)
            freq *= std::exp2(s.vibratoCents / 1200.0f *
                              std::sin(kTwoPi * s.vibratoHz * static_cast<float>(i) / rate));
        float p = phase;
        if (s.fmRatio > 0.0f) {
            p += static_cast<float>(index) * std::sin(modPhase);
            modPhase += kTwoPi * freq * s.fmRatio / rate;
            // A large fmRatio can advance the modulator by several turns in one sample, so floor
            // removes them all at once.
            if (modPhase >= kTwoPi) modPhase -= kTwoPi * std::floor(modPhase / kTwoPi);
            index *= indexStep;
        }
        float e;
        // With no attack this branch is never entered, so the division by attackSamples cannot
        // meet zero. The decay starts from 1 only once the attack is over.
        if (i < attackSamples) {
            e = static_cast<float>(i) / static_cast<float>(attackSamples);
        } else {
            e = static_cast<float>(decay);
            decay *= decayStep;
        }
        if (i >= fadeFrom) e *= std::max(0.0f, s.length - static_cast<float>(i) / rate) / kEndFade;
        Add(first + i, s.amp * e * Oscillator(s.wave, p));
        phase += kTwoPi * freq / rate;
        if (phase >= kTwoPi) phase -= kTwoPi;
        f *= glideStep;
    }
}

void Synth::Noise(const NoiseSpec& s) {
    if (s.length <= 0.0f) return;
    const float rate = static_cast<float>(rate_);
    const int64_t first = static_cast<int64_t>(std::lround(s.start * rate));
    const int64_t count = SampleCount(s.length, s.attack, s.decay, s.amp, rate);
    // Rate of the exponential sweep: from 4000 to 1000 Hz in 0.1 s it is ln(0.25) / 0.1 = -13.9,
    // which gives 2000 Hz halfway.
    const float sweep =
        s.cutoffEnd > 0.0f && s.cutoff > 0.0f ? std::log(s.cutoffEnd / s.cutoff) / s.length : 0.0f;
    const float k = 1.0f / std::max(s.q, 0.05f);
    uint32_t state = s.seed != 0 ? s.seed : 1u;
    // Topology-preserving state-variable filter: stable at every cutoff, also while it sweeps.
    float ic1 = 0.0f, ic2 = 0.0f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    for (int64_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate;
        // tan and exp are costly, so the coefficients are refreshed every 16 samples; sample 0
        // sets them before their first use.
        if (i % 16 == 0) {
            // The upper limit stays below half the sample rate, where tan would run off to
            // infinity.
            const float fc = std::clamp(s.cutoff * std::exp(sweep * t), 10.0f, 0.45f * rate);
            const float g = std::tan(kPi * fc / rate);
            a1 = 1.0f / (1.0f + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        const float v0 = NextNoise(state);
        const float v3 = v0 - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        // ic1 and ic2 carry the two integrators' states to the next sample, so they change only
        // after v1 and v2 are computed.
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        float out = v2;
        if (s.filter == NoiseFilter::Bandpass) out = v1;
        if (s.filter == NoiseFilter::Highpass) out = v0 - k * v1 - v2;
        Add(first + i, s.amp * Envelope(t, s.length, s.attack, s.decay) * out);
    }
}

void Synth::Gain(float factor) {
    for (float& v : samples_) v *= factor;
}

void Synth::Normalize(float peak) {
    float p = 0.0f;
    for (float v : samples_) p = std::max(p, std::fabs(v));
    if (p > 0.0f) Gain(peak / p);
}

void Synth::SoftClip(float threshold) {
    // Staying below 1 keeps `room` above zero, as it is a divisor below.
    const float t = std::clamp(threshold, 0.0f, 0.999f);
    const float room = 1.0f - t;
    for (float& v : samples_) {
        const float a = std::fabs(v);
        if (a <= t) continue;
        // The curve leaves the threshold with slope 1, so there is no corner. With threshold 0.8,
        // a sample of 1.0 becomes 0.8 + 0.2 * tanh(1), about 0.95.
        v = std::copysign(t + room * std::tanh((a - t) / room), v);
    }
}

AudioClip Synth::TakeClip() {
    AudioClip clip;
    clip.sampleRate = rate_;
    clip.samples = std::move(samples_);
    // A moved-from vector has no specified contents; clearing it makes later drawing a no-op
    // through Add's empty check.
    samples_.clear();
    return clip;
}

}  // namespace engine
