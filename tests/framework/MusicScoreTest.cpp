/*
 * Renders the themes of two worlds to memory and judges the sound itself: its length, its variety,
 * its silences and its return to the start. A score adds notes to a mixer whenever it is asked to
 * schedule up to a frame, and the mixer turns them into blocks of samples. Stretches of music are
 * compared by normalised correlation, where 1 means the same wave and values near 0 mean unrelated
 * ones. The last test counts notes in the mixer and renders nothing.
 */
#include "framework/MusicScore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/StreamMixer.h"

namespace {

constexpr int kRate = 8000;  // low: the test renders whole forms

/// Renders `seconds` of world `world`'s theme alone (mono: left channel).
std::vector<float> Render(int world, double seconds, double* form) {
    engine::StreamMixer mixer(1, 1.0f);
    MusicScore score(world, kRate, mixer, 0);
    *form = score.FormSeconds();
    mixer.SetBusGain(0, 1.0f);
    // Notes are added from the mixer's block callback, up to the end frame it passes, so the score
    // keeps pace with the rendering.
    mixer.onBlock = [&](int64_t, int64_t to) { score.Schedule(to); };
    score.Restart(0);
    std::vector<float> out, block(static_cast<size_t>(engine::StreamMixer::BlockFrames) * 2);
    // Whole blocks are added, so the result may run a little past the requested time. With 0
    // seconds the loop never runs and the call only reports the form's length.
    while (out.size() < static_cast<size_t>(seconds * kRate)) {
        mixer.Mix(block.data());
        // Samples alternate left and right, so a step of two keeps the left one.
        for (size_t i = 0; i < block.size(); i += 2) out.push_back(block[i]);
    }
    return out;
}

/// Normalised correlation of two equal stretches.
double Likeness(const float* a, const float* b, size_t n) {
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < n; ++i) {
        ab += static_cast<double>(a[i]) * b[i];
        aa += static_cast<double>(a[i]) * a[i];
        bb += static_cast<double>(b[i]) * b[i];
    }
    // The floor keeps silence from dividing by zero: two silent stretches give 0. Loudness cancels
    // out, so a wave against its double gives 2S / sqrt(S * 4S) = 1.
    return ab / std::sqrt(std::max(aa * bb, 1e-30));
}

TEST(MusicScoreTest, EachWorldsThemeRunsOverTwoMinutesWithNoSectionRepeatedThenComesRoundExactly) {
    for (int world = 0; world < 2; ++world) {
        SCOPED_TRACE(world);
        double form = 0.0;
        const std::vector<float> music = Render(world, 0.0, &form);
        ASSERT_GT(form, 120.0);
        // The extra 20 seconds reach into the second pass, which is compared below from its 4th to
        // its 14th second.
        const std::vector<float> two = Render(world, form + 20.0, &form);
        const size_t section = static_cast<size_t>(form / MusicScore::Sections * kRate);
        for (int a = 0; a < MusicScore::Sections; ++a)
            for (int b = a + 1; b < MusicScore::Sections; ++b)
                EXPECT_LT(Likeness(&two[a * section], &two[b * section], section), 0.6) << a << " and " << b;
        // Heard all the way: no second without music.
        for (size_t s = 0; s + kRate <= static_cast<size_t>(form * kRate); s += kRate) {
            double sum = 0.0;
            for (size_t i = s; i < s + kRate; ++i) sum += two[i] * two[i];
            EXPECT_GT(std::sqrt(sum / kRate), 0.01) << "second " << s / kRate;
        }
        // The second pass is the first again (bars fall on whole frames: a frame either way).
        const size_t wrap = static_cast<size_t>(std::llround(form * kRate));
        double again = 0.0;
        // Tries five offsets around the computed length and keeps the best match.
        for (size_t shift = wrap - 2; shift <= wrap + 2; ++shift)
            again = std::max(again, Likeness(&two[4 * kRate], &two[shift + 4 * kRate], 10 * kRate));
        EXPECT_GT(again, 0.99) << "the form starts again";
    }
    double a = 0.0, b = 0.0;
    const std::vector<float> first = Render(0, 10.0, &a), second = Render(1, 10.0, &b);
    EXPECT_NE(a, b) << "each world has its own tempo";
    EXPECT_LT(Likeness(first.data(), second.data(), first.size()), 0.3) << "and its own tune";
}

TEST(MusicScoreTest, AStoppedThemeAddsNoMoreNotesAndARestartBeginsAtTheTop) {
    engine::StreamMixer mixer(1, 1.0f);
    MusicScore score(0, kRate, mixer, 0);
    EXPECT_FALSE(score.Playing());
    // At 8000 frames a second this is 125 seconds ahead, so a running score would have had notes
    // to add.
    score.Schedule(1000000);
    EXPECT_EQ(mixer.ActiveNotes(), 0) << "not started";
    score.Restart(0);
    score.Schedule(1);
    const int firstBar = mixer.ActiveNotes();
    EXPECT_GT(firstBar, 0);
    score.Stop();
    score.Schedule(static_cast<int64_t>(60 * kRate));
    EXPECT_EQ(mixer.ActiveNotes(), firstBar);
    EXPECT_EQ(MusicScore(7, kRate, mixer, 0).World(), 0) << "an unknown world plays the first theme";
}

}  // namespace
