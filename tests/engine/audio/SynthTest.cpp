/*
 * Checks the sound generator by measuring the samples it makes, not by comparing them with stored
 * audio. Tests describe a tone or noise burst in a spec, render it into a Synth buffer of fixed
 * length, then count zero crossings for pitch, compare brightness for filters, or read the peak
 * for level. Level shaping works on what is already in the buffer, so it comes after the rendering
 * and before TakeClip.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

constexpr int kRate = 44100;

// Counts sign changes between neighbours in [from, to), with 0 counted as positive. A sine changes
// sign twice a cycle, so frequency is about n / (2 x seconds).
int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++n;
    return n;
}

/// Energy of the first difference over energy: high for bright sounds, low for dull ones.
double Brightness(const std::vector<float>& s) {
    double e = 0.0, d = 0.0;
    for (size_t i = 1; i < s.size(); ++i) {
        e += s[i] * s[i];
        d += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    }
    // Dividing by the energy takes loudness out of the measure; a silent buffer gives 0 instead of
    // dividing by zero.
    return e > 0.0 ? d / e : 0.0;
}

TEST(SynthTest, AToneSoundsAtItsFrequencyForItsLengthAndFadesToSilenceAtItsEnd) {
    Synth s(kRate, 0.5f);
    ToneSpec t;
    t.start = 0.1f;
    t.length = 0.2f;
    t.freq = 1000.0f;
    t.amp = 0.5f;
    s.Tone(t);
    const auto& v = s.Samples();
    ASSERT_EQ(v.size(), static_cast<size_t>(kRate / 2));
    // 1000 Hz: two zero crossings a millisecond over the 0.1 s from 0.15 to 0.25 s.
    EXPECT_NEAR(ZeroCrossings(v, kRate * 15 / 100, kRate * 25 / 100), 200, 2);
    for (size_t i = 0; i < static_cast<size_t>(kRate / 10); ++i) ASSERT_EQ(v[i], 0.0f) << "before its start";
    // Start 0.1 s plus length 0.2 s puts the end at 0.3 s, which is sample 13230.
    for (size_t i = kRate * 3 / 10; i < v.size(); ++i) ASSERT_EQ(v[i], 0.0f) << "after its end";
    EXPECT_LT(std::fabs(v[kRate * 3 / 10 - 1]), 0.01f) << "the last sample before the end is faded out";
    // `v` is bound to the synth's samples, so the clip is taken only after the last read of `v`.
    EXPECT_NEAR(s.TakeClip().Peak(), 0.5f, 0.01f);
}

TEST(SynthTest, AGlideEndsAtItsEndFrequency) {
    Synth s(kRate, 1.0f);
    ToneSpec t;
    t.length = 1.0f;
    t.freq = 200.0f;
    t.freqEnd = 800.0f;
    s.Tone(t);
    const auto& v = s.Samples();
    // 50 ms at 200 Hz is 10 cycles, so 20 crossings; the last 50 ms at about 790 Hz is 39.5
    // cycles, so about 79.
    EXPECT_NEAR(ZeroCrossings(v, 0, kRate / 20), 20, 2) << "about 200 Hz at the start";
    EXPECT_NEAR(ZeroCrossings(v, kRate * 19 / 20, kRate), 78, 4) << "about 790 Hz in the last 50 ms";
}

TEST(SynthTest, AWrappingBufferFoldsWhatRunsPastItsEndBackToItsStart) {
    Synth loop(kRate, 1.0f, true);
    Synth cut(kRate, 1.0f, false);
    ToneSpec t;
    // The tone runs from 0.9 to 1.2 s in a 1 s buffer, so its last 0.2 s fold onto 0 to 0.2 s. The
    // sample read below, at 0.05 s, is 0.15 s into the tone.
    t.start = 0.9f;
    t.length = 0.3f;
    loop.Tone(t);
    cut.Tone(t);
    EXPECT_NE(loop.Samples()[kRate / 20], 0.0f) << "the tail sounds at the start of the loop";
    EXPECT_EQ(cut.Samples()[kRate / 20], 0.0f);
}

TEST(SynthTest, NoiseIsTheSameForTheSameSeedAndShapedByItsFilter) {
    // Length and cutoff stay fixed, so two bursts can differ only through filter and seed.
    auto burst = [](NoiseFilter filter, uint32_t seed) {
        Synth s(kRate, 0.2f);
        NoiseSpec n;
        n.length = 0.2f;
        n.filter = filter;
        n.cutoff = 2000.0f;
        n.seed = seed;
        s.Noise(n);
        return s.Samples();
    };
    EXPECT_EQ(burst(NoiseFilter::Bandpass, 7), burst(NoiseFilter::Bandpass, 7));
    EXPECT_NE(burst(NoiseFilter::Bandpass, 7), burst(NoiseFilter::Bandpass, 8));
    const double low = Brightness(burst(NoiseFilter::Lowpass, 3));
    const double band = Brightness(burst(NoiseFilter::Bandpass, 3));
    const double high = Brightness(burst(NoiseFilter::Highpass, 3));
    EXPECT_LT(low, band);
    EXPECT_LT(band, high);
}

TEST(SynthTest, NormalizeSetsThePeakAndLeavesSilenceSilent) {
    Synth s(kRate, 0.1f);
    ToneSpec t;
    t.length = 0.1f;
    t.amp = 0.2f;
    s.Tone(t);
    s.Normalize(0.8f);
    EXPECT_NEAR(s.TakeClip().Peak(), 0.8f, 1e-4f);
    // No factor can lift a peak of 0 to 0.8, so an empty buffer has to stay at 0.
    Synth quiet(kRate, 0.1f);
    quiet.Normalize(0.8f);
    EXPECT_EQ(quiet.TakeClip().Peak(), 0.0f);
}

TEST(SynthTest, SoftClipBendsOnlyWhatIsAboveItsThresholdAndStaysBelowFullScale) {
    Synth s(kRate, 0.1f);
    ToneSpec t;
    t.length = 0.1f;
    // At three times full scale, a hard cut at 1.0 would fail the first check below and a cut at
    // the threshold 0.5 the second; the bend has to land between 0.9 and 1.
    t.amp = 3.0f;
    s.Tone(t);
    s.SoftClip(0.5f);
    const AudioClip clip = s.TakeClip();
    EXPECT_LT(clip.Peak(), 1.0f);
    EXPECT_GT(clip.Peak(), 0.9f);
}

}  // namespace
}  // namespace engine
