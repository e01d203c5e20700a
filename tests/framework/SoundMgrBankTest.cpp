/*
 * Checks the generated effects and music as raw samples, with no audio device involved. Each
 * effect is rendered at one fixed rate and held to limits on length, peak, edges, gain and
 * cooldown, and the names that must exist are then looked up in the set gathered on the way. The
 * music is rendered once and tested for its length, its loop seam and silent stretches.
 */
#include "framework/SoundMgrBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

constexpr int kRate = 44100;

TEST(SoundMgrBankTest, EveryEffectIsShortWithinFullScaleAndEndsWithoutAClick) {
    std::set<std::string> names;
    for (const SoundMgrBank::Effect& e : SoundMgrBank::Effects()) {
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(names.insert(e.name).second) << "names are unique";
        // Fatal, unlike the checks around it, because the pointer is called on the next line.
        ASSERT_NE(e.make, nullptr);
        const engine::AudioClip clip = e.make(kRate);
        EXPECT_EQ(clip.sampleRate, kRate);
        EXPECT_GT(clip.Seconds(), 0.02);
        EXPECT_LT(clip.Seconds(), 1.5) << "an effect, not a track";
        EXPECT_GT(clip.Peak(), 0.2f);
        EXPECT_LE(clip.Peak(), 0.9f) << "room left for the mix";
        EXPECT_LT(std::fabs(clip.samples.back()), 0.002f);
        EXPECT_LT(std::fabs(clip.samples.front()), 0.05f) << "starts from (near) silence";
        EXPECT_GT(e.gain, 0.0f);
        EXPECT_LE(e.gain, 1.0f);
        EXPECT_GE(e.settings.cooldown, 0.02f) << "a cooldown keeps a burst from machine-gunning";
    }
    for (const char* needed : {"chop", "pod", "boxup", "coin", "unlock", "levelup", "machine", "stack",
                               "shelf", "till", "door", "reward", "click"})
        EXPECT_TRUE(names.count(needed)) << needed;
}

TEST(SoundMgrBankTest, TheMusicIsEightBarsThatLoopWithoutASeam) {
    const engine::AudioClip music = SoundMgrBank::Music(kRate);
    // Eight bars of four beats at 104 beats a minute: 32 * 60 / 104 is about 18.46 s.
    EXPECT_NEAR(music.Seconds(), 8 * 4 * 60.0 / 104.0, 0.001);
    EXPECT_LE(music.Peak(), 0.9f);
    // Across the seam the wave moves no more than it does from one sample to the next inside.
    float largestStep = 0.0f;
    for (size_t i = 1; i < music.samples.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(music.samples[i] - music.samples[i - 1]));
    EXPECT_LE(std::fabs(music.samples.front() - music.samples.back()), largestStep);
    // It is heard all the way through: no second of it is silent.
    for (size_t s = 0; s + kRate <= music.samples.size(); s += kRate) {
        // Root mean square over one window of kRate samples. Only whole windows are measured, so
        // the last part second is left out.
        double sum = 0.0;
        for (size_t i = s; i < s + kRate; ++i) sum += music.samples[i] * music.samples[i];
        EXPECT_GT(std::sqrt(sum / kRate), 0.02) << "second " << s / kRate;
    }
}

}  // namespace
