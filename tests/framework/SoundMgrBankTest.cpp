/*
 * Checks the sounds that the bank generates in code: short effects, looping beds for each area,
 * and spot sounds. Each clip is made at one sample rate and measured directly, with no device or
 * mixer. Peaks are held to 0.9 of full scale, while lower limits on peak or average level catch a
 * clip that came out silent. The beds get further checks because they are repeated end to end and
 * differ between the two sides.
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
        // Stops the test here, because the next line calls through this pointer.
        ASSERT_NE(e.make, nullptr);
        const engine::AudioClip clip = e.make(kRate);
        EXPECT_EQ(clip.sampleRate, kRate);
        EXPECT_GT(clip.Seconds(), 0.02);
        EXPECT_LT(clip.Seconds(), 1.5) << "an effect, not a track";
        EXPECT_GT(clip.Peak(), 0.2f);
        EXPECT_LE(clip.Peak(), 0.9f) << "room left for the mix";
        // Playback falls to silence after the last sample, so a value far from zero there would be
        // heard as a click.
        EXPECT_LT(std::fabs(clip.samples.back()), 0.002f);
        EXPECT_LT(std::fabs(clip.samples.front()), 0.05f) << "starts from (near) silence";
        EXPECT_GT(e.gain, 0.0f);
        EXPECT_LE(e.gain, 1.0f);
        EXPECT_GE(e.settings.cooldown, 0.02f) << "a cooldown keeps a burst from machine-gunning";
    }
    // Only these names are required; the bank may hold more.
    for (const char* needed :
         {"chop", "pod", "boxup", "coin", "unlock", "levelup", "machine", "stack", "shelf", "till", "door",
          "reward", "click", "step_grass", "step_path", "step_floor"})
        EXPECT_TRUE(names.count(needed)) << needed;
}

TEST(SoundMgrBankTest, EveryAreaBedLoopsWithoutASeamAndIsHeardThroughout) {
    for (int area = 0; area < SoundMgrBank::AreaCount; ++area)
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(testing::Message() << "area " << area << " side " << side);
            const engine::AudioClip bed = SoundMgrBank::Bed(area, side, kRate);
            EXPECT_GT(bed.Seconds(), 5.0) << "long enough not to be heard going round";
            EXPECT_LE(bed.Peak(), 0.9f);
            // Across the seam the wave moves no more than it does from one sample to the next inside.
            float largestStep = 0.0f;
            // The largest jump between neighbouring samples sets the measure for the seam, so a
            // noisy bed is allowed a larger one than a smooth bed.
            for (size_t i = 1; i < bed.samples.size(); ++i)
                largestStep = std::max(largestStep, std::fabs(bed.samples[i] - bed.samples[i - 1]));
            // When the bed repeats, the last sample is followed by the first, so this is the jump
            // that would be heard.
            EXPECT_LE(std::fabs(bed.samples.front() - bed.samples.back()), largestStep);
            // Windows of 11025 samples, each with its own root mean square, so a short gap cannot
            // hide in the average of the whole bed. A last window that is not full is left out.
            for (size_t s = 0; s + kRate / 4 <= bed.samples.size(); s += kRate / 4) {
                double sum = 0.0;
                for (size_t i = s; i < s + kRate / 4; ++i) sum += bed.samples[i] * bed.samples[i];
                EXPECT_GT(std::sqrt(sum / (kRate / 4)), 0.03) << "quarter second " << s / (kRate / 4);
            }
        }
    // The two sides differ: a wide bed, not one sound on both speakers.
    const engine::AudioClip left = SoundMgrBank::Bed(SoundMgrBank::Garden, 0, kRate);
    const engine::AudioClip right = SoundMgrBank::Bed(SoundMgrBank::Garden, 1, kRate);
    EXPECT_NE(left.samples, right.samples);
}

TEST(SoundMgrBankTest, EverySpotSoundIsShortAndWithinFullScale) {
    for (int area = 0; area < SoundMgrBank::AreaCount; ++area)
        for (int v = 0; v < SoundMgrBank::SpotVariants; ++v) {
            // Each variant of each area is made and measured, as a single bad one would otherwise
            // be heard only now and then.
            const engine::AudioClip spot = SoundMgrBank::Spot(area, v, kRate);
            EXPECT_LT(spot.Seconds(), 1.5) << area << "/" << v;
            EXPECT_GT(spot.Peak(), 0.2f) << area << "/" << v;
            EXPECT_LE(spot.Peak(), 0.9f) << area << "/" << v;
        }
}

}  // namespace
