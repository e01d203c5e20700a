/*
 * Plays generated sine clips through a loopback device and measures what comes out, sample by
 * sample, with no sound card involved. AudioSystem decides whether a sound may start and at what
 * gain, its planner adds up the loudness already promised, and the device mixes the voices when a
 * test renders frames. Two timelines run apart: rendering moves the voices on, while the planner
 * goes by the clock set through SetClock or a scene phase. A test therefore renders to hear a
 * change and moves the clock to let a reservation lapse.
 */
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Clips and device share this rate, so one clip sample is one rendered frame: 2205 frames are 50
// ms and 4410 are 100 ms.
constexpr int kRate = 44100;

// The clip's peak is about `amp`, which lets a test predict a channel's peak as gain x amp. With
// the default 440 Hz, 0.1 s holds 44 whole cycles, so a loop of it joins without a jump.
AudioClip Sine(float seconds, float amp, float freq = 440.0f) {
    AudioClip c;
    c.sampleRate = kRate;
    for (int i = 0; i < static_cast<int>(seconds * kRate); ++i)
        c.samples.push_back(amp * std::sin(6.2831853f * freq * static_cast<float>(i) / kRate));
    return c;
}

/// Renders `frames` frames and returns each channel's largest absolute sample (full scale 1).
std::vector<double> RenderPeaks(AudioDevice& device, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * AudioDevice::Channels, 0.0f);
    // Each call carries on where the last one stopped. Tests call this and drop the result to skip
    // past a ramp or the rest of a clip before they measure.
    device.Render(out.data(), frames);
    std::vector<double> peaks(AudioDevice::Channels, 0.0);
    for (size_t i = 0; i < out.size(); ++i)
        peaks[i % AudioDevice::Channels] =
            std::max<double>(peaks[i % AudioDevice::Channels], std::fabs(out[i]));
    return peaks;
}

// Device() dereferences a pointer that is set once the loopback is open. The ASSERT in SetUp keeps
// a test body from running if opening failed.
class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string problem;
        ASSERT_TRUE(audio.OpenLoopback(kRate, &problem)) << problem;
    }
    AudioDevice& Device() { return *audio.Device(); }

    AudioSystem audio;
};

TEST_F(AudioSystemTest, AnEffectIsHeardOnBothChannelsAtItsOwnLevel) {
    const int s = audio.AddSound(Sine(0.5f, 0.5f), SoundSettings{});
    EXPECT_EQ(RenderPeaks(Device(), 2205), (std::vector<double>{0.0, 0.0}))
        << "silence before anything plays";
    ASSERT_EQ(audio.Play(s, 0.8f), PlayOutcome::Played);
    for (double peak : RenderPeaks(Device(), 2205))
        EXPECT_NEAR(peak, 0.4, 0.005) << "gain x clip peak on each channel: the planner's bound is exact";
}

// Panning takes gain from the far channel and never adds to the near one: at -0.5 the left keeps
// 0.8 and the right falls to 0.433, which is 0.541 of it. A pan of -7 acts as -1, and NaN acts as
// the centre.
TEST(AudioSystemPanTest, APannedSoundKeepsItsGainOnTheNearSideAndLosesItOnTheFar) {
    struct Case {
        float pan;
        float left, right;
    };
    const Case table[] = {{0.0f, 0.8f, 0.8f},         {-1.0f, 0.8f, 0.0f},  {1.0f, 0.0f, 0.8f},
                          {-0.5f, 0.8f, 0.433f},      {0.5f, 0.433f, 0.8f}, {-7.0f, 0.8f, 0.0f},
                          {std::nanf(""), 0.8f, 0.8f}};
    for (const Case& c : table) {
        // Starting at -1, which no case expects, makes an output that was never written fail the
        // check.
        float left = -1.0f, right = -1.0f;
        AudioSystem::PanGains(0.8f, c.pan, &left, &right);
        EXPECT_NEAR(left, c.left, 0.002f) << c.pan;
        EXPECT_NEAR(right, c.right, 0.002f) << c.pan;
        EXPECT_LE(std::max(left, right), 0.8f) << "no channel above the gain: the headroom holds";
    }
}

TEST_F(AudioSystemTest, AnEffectToTheLeftIsLouderOnTheLeftChannel) {
    const int s = audio.AddSound(Sine(0.5f, 0.5f), SoundSettings{});
    ASSERT_EQ(audio.Play(s, 0.8f, 1.0f, -0.5f), PlayOutcome::Played);
    const std::vector<double> peaks = RenderPeaks(Device(), 2205);
    EXPECT_NEAR(peaks[0], 0.4, 0.005);
    EXPECT_NEAR(peaks[1], 0.4 * 0.541, 0.005) << "both halves of the voice start on the same sample";
    ASSERT_EQ(audio.Cues().size(), 0u) << "no cue sheet unless asked for";
}

TEST_F(AudioSystemTest, TheStreamPlaysWhatItsMixerMixesAndReservesItsCeiling) {
    StreamMixer& mixer = audio.StartStream(1, 0.3f);
    EXPECT_NEAR(audio.Planner().Load(audio.Now()), 0.3f, 1e-6) << "the ceiling is kept from the effects";
    AudioClip steady = Sine(1.0f, 1.0f, 441.0f);
    const int bed = mixer.AddLoop(mixer.AddClip(std::move(steady)), 0, 1.0f, 0.5f);
    mixer.SetLoopGain(bed, 1.0f);
    mixer.SetBusGain(0, 0.2f);
    audio.FeedStream();
    RenderPeaks(Device(), StreamMixer::BlockFrames);  // the first block glides up from silence
    const std::vector<double> peaks = RenderPeaks(Device(), 2 * StreamMixer::BlockFrames);
    EXPECT_NEAR(peaks[0], 0.2, 0.005);
    EXPECT_NEAR(peaks[1], 0.1, 0.005);
    // Fed again, it plays on; starved, it falls silent without an error and starts again when fed.
    RenderPeaks(Device(), AudioSystem::StreamBlocks * StreamMixer::BlockFrames);
    EXPECT_EQ(RenderPeaks(Device(), 2205), (std::vector<double>{0.0, 0.0}));
    audio.FeedStream();
    EXPECT_NEAR(RenderPeaks(Device(), 2205)[0], 0.2, 0.005);
}

// The effect takes 1.0 x 0.5 = 0.5 of the 0.89 headroom. A ceiling of 0.5 would make 1.0 and is
// refused, leaving 0.1 in force; 0.3 makes 0.8 and fits. After lowering to 0.05 the load still
// reads 0.8.
TEST_F(AudioSystemTest, TheStreamCeilingRisesOnlyWhenTheEffectsLeaveRoom) {
    audio.StartStream(1, 0.1f);
    const int loud = audio.AddSound(Sine(0.5f, 0.5f), SoundSettings{});
    ASSERT_EQ(audio.Play(loud, 1.0f), PlayOutcome::Played);  // 0.5 of the 0.89 headroom
    EXPECT_FALSE(audio.SetStreamCeiling(0.5f)) << "0.5 + 0.5 would pass the headroom";
    EXPECT_NEAR(audio.Stream()->Ceiling(), 0.1f, 1e-6);
    EXPECT_TRUE(audio.SetStreamCeiling(0.3f));
    EXPECT_LE(audio.Planner().Load(audio.Now()), AudioSystem::Headroom);
    // Lowered, the old ceiling stays reserved while the blocks mixed under it may still play.
    EXPECT_TRUE(audio.SetStreamCeiling(0.05f));
    EXPECT_NEAR(audio.Planner().Load(audio.Now()), 0.5f + 0.3f, 1e-4);
    // One second outlasts both the half-second effect and the hold on the old ceiling. Nothing is
    // rendered in this test: the planner's load follows the clock alone.
    audio.SetClock(audio.Now() + 1.0);
    audio.SetStreamCeiling(0.05f);
    EXPECT_NEAR(audio.Planner().Load(audio.Now()), 0.05f, 1e-4) << "the effect has ended, the hold passed";
}

// KeepCues comes before Play because cues are not kept by default. The sheet holds the gains after
// panning, not the clip's loudness: gain 0.5 panned fully right gives 0 and 0.5, although the clip
// peaks at 0.5 itself. Marks go into the same list, in order, and an unknown sound number has an
// empty name.
TEST_F(AudioSystemTest, ARecordingsCueSheetListsEveryEffectStartedWithItsGains) {
    audio.KeepCues(true);
    const int s = audio.AddSound(Sine(0.2f, 0.5f), SoundSettings{}, "ting");
    audio.SetClock(2.5);
    audio.Play(s, 0.5f, 1.0f, 1.0f);
    audio.Mark("area:garden");
    ASSERT_EQ(audio.Cues().size(), 2u);
    EXPECT_EQ(audio.SoundName(audio.Cues()[0].sound), "ting");
    EXPECT_DOUBLE_EQ(audio.Cues()[0].time, 2.5);
    EXPECT_NEAR(audio.Cues()[0].left, 0.0f, 1e-6);
    EXPECT_NEAR(audio.Cues()[0].right, 0.5f, 1e-6);
    EXPECT_EQ(audio.Cues()[1].mark, "area:garden");
    EXPECT_EQ(audio.SoundName(99), "");
}

// The clip is 4410 samples long, so the first render uses it up and the second must be exactly
// zero.
TEST_F(AudioSystemTest, AnEffectEndsWithItsClip) {
    const int s = audio.AddSound(Sine(0.1f, 0.5f), SoundSettings{});
    audio.Play(s, 1.0f);
    RenderPeaks(Device(), 4410);
    EXPECT_EQ(RenderPeaks(Device(), 4410), (std::vector<double>{0.0, 0.0}));
}

// 20000 frames are more than four passes of the 4410-sample clip. Each measurement spans one full
// pass, so the peak does not depend on where in the loop it starts. Gains are absolute: 0.25 is
// half of the starting 0.5, and asking for 1.0 brings back the starting level and no more.
TEST_F(AudioSystemTest, TheLoopPlaysOnUntilStoppedAndFollowsItsGain) {
    const int s = audio.AddSound(Sine(0.1f, 0.5f), SoundSettings{});
    audio.PlayLoop(s, 0.5f);
    RenderPeaks(Device(), 20000);
    const double full = RenderPeaks(Device(), 4410)[0];
    EXPECT_GT(full, 0.1) << "still playing long after one pass of its clip";
    audio.SetLoopGain(0.25f);
    RenderPeaks(Device(), 2205);  // the library ramps gain changes
    EXPECT_NEAR(RenderPeaks(Device(), 4410)[0], full / 2.0, 0.02);
    audio.SetLoopGain(1.0f);
    RenderPeaks(Device(), 2205);
    EXPECT_NEAR(RenderPeaks(Device(), 4410)[0], full, 0.02) << "never above the level it was started at";
    audio.StopLoop();
    RenderPeaks(Device(), 2205);
    EXPECT_EQ(RenderPeaks(Device(), 4410), (std::vector<double>{0.0, 0.0}));
}

TEST_F(AudioSystemTest, StoppingTheEffectsSilencesThemAndFreesTheirVoices) {
    // The first setting is 0 because all the plays fall on the same clock time and must not hold
    // each other back. Each adds just 0.1 x 0.3 = 0.03 to the load, which leaves the voice count
    // as the thing under test.
    const int s = audio.AddSound(Sine(1.0f, 0.3f), SoundSettings{0.0f, 20, 1});
    for (int i = 0; i < AudioSystem::EffectVoices; ++i) audio.Play(s, 0.1f);
    EXPECT_EQ(audio.Planner().ActiveVoices(audio.Now()), AudioSystem::EffectVoices);
    audio.StopEffects();
    EXPECT_EQ(audio.Planner().ActiveVoices(audio.Now()), 0);
    RenderPeaks(Device(), 2205);
    EXPECT_EQ(RenderPeaks(Device(), 2205), (std::vector<double>{0.0, 0.0}));
}

// The fixture's system already holds the device, so both a second system and the same one are
// turned down, and the first failure must give its reason.
TEST_F(AudioSystemTest, OnlyOneDeviceIsOpenAtATime) {
    AudioSystem second;
    std::string problem;
    EXPECT_FALSE(second.OpenLoopback(kRate, &problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_FALSE(audio.OpenLoopback(kRate, &problem)) << "nor twice on one system";
}

// Two steps of 0.1 s end at 0.2 s, and the second frame began at 0.1 s. Scaled time would have
// given 0.05. The audio system is not part of this scene, so the phase is passed to it by hand.
TEST_F(AudioSystemTest, TheClockIsTheStartOfTheFrameInUnscaledTime) {
    Scene scene;
    scene.Time().timeScale = 0.5f;
    scene.Step(0.1f);
    scene.Step(0.1f);
    audio.OnPhase(FramePhase::Input, scene);
    EXPECT_NEAR(audio.Now(), 0.1, 1e-6);
}

// The clock does not move between the two plays, so the second falls within the 0.05 s cooldown.
// The loop is remembered without a device too, and it does not count among the played effects.
TEST(AudioSystemWithoutDeviceTest, RequestsArePlannedAndNothingIsHeard) {
    AudioSystem audio;
    EXPECT_FALSE(audio.HasDevice());
    const int s = audio.AddSound(Sine(0.1f, 0.5f), SoundSettings{0.05f, 2, 1});
    EXPECT_EQ(audio.Play(s, 1.0f), PlayOutcome::Played);
    EXPECT_EQ(audio.Play(s, 1.0f), PlayOutcome::Cooldown);
    audio.PlayLoop(s, 0.5f);
    EXPECT_EQ(audio.LoopSound(), s);
    EXPECT_EQ(audio.Stats().played, 1);
    EXPECT_EQ(audio.Stats().cooldown, 1);
}

// The fade lasts 1 s. The first step counts as a third of a second, so the gain is 0.4 / 3, about
// 0.133; four steps of 0.25 s then carry the fade past its end, where it holds at 0.4.
// Deactivating the node stops the loop, and -1 means that no loop is playing.
TEST(AudioSourceTest, ALoopingSourceFadesInToItsVolumeAndStopsWhenDisabled) {
    Scene scene;
    AudioSystem& audio = scene.GetOrAddSystem<AudioSystem>();
    const int s = audio.AddSound(Sine(0.1f, 0.5f), SoundSettings{});
    AudioSource* source = scene.CreateNode("music")->AddComponent<AudioSource>();
    source->loop = true;
    source->volume = 0.4f;
    source->Play(s, 1.0f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(audio.LoopGain(), 0.0f);
    scene.Step(0.5f);  // clamped to the longest frame, a third of a second
    EXPECT_NEAR(audio.LoopGain(), 0.4f * GameTime::MaxDeltaTime, 1e-3f);
    for (int i = 0; i < 4; ++i) scene.Step(0.25f);
    EXPECT_FLOAT_EQ(audio.LoopGain(), 0.4f);
    source->GetNode()->SetActive(false);
    EXPECT_EQ(audio.LoopSound(), -1);
}

}  // namespace
}  // namespace engine
