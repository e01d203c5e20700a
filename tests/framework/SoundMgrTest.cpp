/*
 * Tests the sound manager through what can be heard: most tests run the game frame by frame on a
 * loopback device and measure the samples it renders. The saved switches, the player's position,
 * the camera and the current world go in; music levels, area ambience, panning, loudness and play
 * counts come out. Start must come after any saved switch a test wants read at start-up. Tests of
 * effects or ambience often turn the music off first, so that it does not add to the measured
 * level. Game time and rendered audio advance separately, and the two helpers for playing and
 * rendering differ in whether they move both.
 */
#include "framework/SoundMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/gfx/Camera.h"
#include "framework/LevelMgr.h"
#include "framework/LocalSave.h"
#include "framework/SoundMgrBank.h"
#include "support/FreshGame.h"
#include "support/LogCapture.h"

namespace {

/// A fresh game with the scene's audio on a loopback device (or none), and SoundMgr started.
class SoundMgrTest : public FreshGame {
protected:
    void Start(bool device = true) {
        audio = &scene->GetOrAddSystem<engine::AudioSystem>();
        // Without a device the audio system still exists, so the manager can be tested on a
        // machine that has no sound.
        if (device) {
            std::string problem;
            ASSERT_TRUE(audio->OpenLoopback(44100, &problem)) << problem;
        }
        // The device is opened before the manager is added, and one step lets the manager start.
        mgr = scene->CreateNode("Launch")->AddComponent<SoundMgr>();
        StepFrames(1);
    }
    /// Plays `frames` frames as the game does (each stepped, then its samples rendered); returns
    /// each channel's mean square over them.
    std::vector<double> Play(int frames) {
        std::vector<double> sum(engine::AudioDevice::Channels, 0.0);
        // 735 frames are one sixtieth of a second at 44100, so sound and game time advance
        // together.
        std::vector<float> out(735 * engine::AudioDevice::Channels);
        for (int f = 0; f < frames; ++f) {
            StepFrames(1);
            audio->Device()->Render(out.data(), 735);
            // Samples alternate between the channels, so the index modulo 2 picks the channel's
            // sum.
            for (size_t i = 0; i < out.size(); ++i) sum[i % 2] += static_cast<double>(out[i]) * out[i];
        }
        for (double& v : sum) v /= 735.0 * frames;
        return sum;
    }
    /// Renders `seconds` of the mix; returns its largest absolute sample (full scale 1).
    double RenderPeak(double seconds) {
        // The count is in frames, each with one sample per channel: 0.2 seconds is 8820 frames.
        std::vector<float> out(static_cast<size_t>(seconds * 44100) * engine::AudioDevice::Channels);
        audio->Device()->Render(out.data(), static_cast<int>(out.size() / engine::AudioDevice::Channels));
        double peak = 0.0;
        for (float s : out) peak = std::max(peak, static_cast<double>(std::fabs(s)));
        return peak;
    }

    // Both are set by Start and belong to the scene, so they are valid only until the scene goes.
    engine::AudioSystem* audio = nullptr;
    SoundMgr* mgr = nullptr;
};

TEST_F(SoundMgrTest, StartingMakesALoopingMusicPlayerAndAnEffectPlayerAsChildren) {
    Start();
    engine::Node* music = mgr->musicBg.Get();
    engine::Node* effects = mgr->soundGo.Get();
    ASSERT_TRUE(music && effects);
    EXPECT_EQ(music->Name(), "musicBg");
    EXPECT_EQ(effects->Name(), "soundGo");
    EXPECT_EQ(music->Parent(), mgr->GetNode());
    ASSERT_TRUE(music->GetComponent<engine::AudioSource>() && effects->GetComponent<engine::AudioSource>());
    EXPECT_TRUE(music->GetComponent<engine::AudioSource>()->loop);
    EXPECT_FALSE(effects->GetComponent<engine::AudioSource>()->loop);
    EXPECT_TRUE(mgr->Ready());
    StepFrames(10);
    EXPECT_GT(mgr->MusicLevel(0), 0.0f) << "music is on by default";
}

TEST_F(SoundMgrTest, TheSwitchesReadTheirSavedKeysOnByDefault) {
    struct Case {
        const char* what;
        int stored;  // -1: absent
        bool on;
    };
    const Case cases[] = {
        {"absent", -1, true}, {"1", 1, true}, {"0", 0, false}, {"2 (not exactly 1)", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the fixture for each case, so that no saved key is left from the one before and
        // the manager starts anew.
        TearDown();
        SetUp();
        // Saved before Start, since the manager reads its switches when it starts. For the absent
        // case nothing is written, which must leave both switches on.
        if (c.stored >= 0) {
            LocalSave::SetInt(SoundMgr::SOUNDON, c.stored);
            LocalSave::SetInt(SoundMgr::MUSICON, c.stored);
        }
        Start(false);
        EXPECT_EQ(mgr->SoundOn(), c.on);
        EXPECT_EQ(mgr->MusicOn(), c.on);
    }
}

TEST_F(SoundMgrTest, SwitchingSavesAtOnce) {
    Start(false);
    mgr->SoundOn(false);
    mgr->MusicOn(false);
    // The key is spelled out here, not taken from the constant, so renaming it would fail the test
    // instead of losing players' settings. The default of -1 tells an absent key from a saved 0.
    EXPECT_EQ(LocalSave::GetInt("SOUNDON", -1), 0);
    EXPECT_EQ(LocalSave::GetInt("MUSICON", -1), 0);
    mgr->MusicOn(true);
    EXPECT_EQ(LocalSave::GetInt("MUSICON", -1), 1);
}

TEST_F(SoundMgrTest, WithoutADeviceNothingIsMadeAndPlayingIsIgnored) {
    Start(false);
    EXPECT_FALSE(mgr->Ready());
    SoundMgr::Play("chop", glm::vec3(0.0f));
    SoundMgr::Play("click");
    EXPECT_EQ(mgr->Plays("chop"), 0);
    EXPECT_EQ(audio->Stats().played, 0);
    // A request dropped for want of a device must not be reported as an unknown name.
    EXPECT_FALSE(Logged("no sound named"));
}

TEST_F(SoundMgrTest, PlayingWithoutASoundMgrDoesNothingAndCreatesNothing) {
    SoundMgr::Play("chop", glm::vec3(0.0f));
    // Play must not create a manager as a side effect.
    EXPECT_EQ(scene->Find("SoundMgr"), nullptr);
}

TEST_F(SoundMgrTest, SoundOffSilencesEffectsAtOnceAndPlaysNoMore) {
    // With the music off, whatever is rendered comes from the effect alone.
    LocalSave::SetBool(SoundMgr::MUSICON, false);
    Start();
    SoundMgr::Play("unlock");
    EXPECT_EQ(mgr->Plays("unlock"), 1);
    EXPECT_GT(RenderPeak(0.05), 0.1);
    mgr->SoundOn(false);
    RenderPeak(0.01);  // the library's own short fade of a stopped voice
    EXPECT_EQ(RenderPeak(0.2), 0.0);
    // A second of game time passes, so it is the switch and not the effect's cooldown that keeps
    // the count at 1.
    StepFrames(60);
    SoundMgr::Play("unlock");
    EXPECT_EQ(mgr->Plays("unlock"), 1);
    EXPECT_EQ(RenderPeak(0.2), 0.0);
}

TEST_F(SoundMgrTest, MusicPlaysOnlyWhileItsSwitchIsOn) {
    Start();
    EXPECT_GT(Play(120)[0], 1e-4) << "on by default";
    EXPECT_NEAR(mgr->MusicLevel(0), SoundMgr::MusicVolume, 1e-4) << "faded in";
    mgr->MusicOn(false);
    // 200 frames are a little over three seconds.
    Play(200);  // its fade-out and the stream queued under it
    EXPECT_EQ(mgr->MusicLevel(0), 0.0f);
    EXPECT_EQ(Play(30)[0], 0.0) << "no ambience either: the player stands nowhere yet";
    mgr->MusicOn(true);
    Play(120);
    EXPECT_NEAR(mgr->MusicLevel(0), SoundMgr::MusicVolume, 1e-4);
    EXPECT_GT(Play(60)[0], 1e-4);
}

TEST_F(SoundMgrTest, TheWorldsThemesCrossfadeOnAWorldSwitch) {
    Start();
    Play(120);
    // Switches to the second world. A second later both themes must be audible, and about three
    // seconds after that only the new one.
    LevelMgr::Instance().level(1);
    Play(60);
    EXPECT_GT(mgr->MusicLevel(0), 0.0f) << "the first world's theme fades out slowly";
    EXPECT_GT(mgr->MusicLevel(1), 0.0f) << "while the second's comes in";
    EXPECT_LT(mgr->MusicLevel(0), SoundMgr::MusicVolume);
    Play(200);
    EXPECT_EQ(mgr->MusicLevel(0), 0.0f);
    EXPECT_NEAR(mgr->MusicLevel(1), SoundMgr::MusicVolume, 1e-4);
}

TEST_F(SoundMgrTest, BigRewardsDuckTheMusicForAMoment) {
    Start();
    Play(120);
    const double before = Play(30)[0];
    SoundMgr::Play("levelup");
    EXPECT_TRUE(mgr->Ducking());
    // Eight frames are about 0.13 seconds, by which time the music must already be below half its
    // level.
    Play(8);
    EXPECT_LT(audio->Stream()->BusGain(0), SoundMgr::MusicVolume * 0.5f);
    // Turns the duck's length from seconds into frames. With the eight frames already played, the
    // duck must be over and the gain back to normal.
    Play(static_cast<int>(SoundMgr::DuckSeconds * 60.0f));
    EXPECT_FALSE(mgr->Ducking());
    EXPECT_NEAR(audio->Stream()->BusGain(0), SoundMgr::MusicVolume, 1e-4);
    // Shows that there was music to duck in the first place.
    EXPECT_GT(before, 0.0);
    SoundMgr::Play("coin");
    EXPECT_FALSE(mgr->Ducking()) << "small sounds do not duck";
}

TEST_F(SoundMgrTest, EachAreasBedIsHeardWhereThePlayerStandsAndFollowsTheSoundSwitch) {
    LocalSave::SetBool(SoundMgr::MUSICON, false);
    Start();
    struct Case {
        glm::vec3 at;
        int area;
    };
    const Case table[] = {{{-19.0f, 0.0f, -33.0f}, SoundMgrBank::Garden},
                          {{15.0f, 0.0f, -22.0f}, SoundMgrBank::Factory},
                          {{4.0f, 0.0f, -3.0f}, SoundMgrBank::Market}};
    for (const Case& c : table) {
        SoundMgr::SetPlayerPosition(c.at);
        // Long enough for the bed of the previous position to fade out and the new one to fade in.
        // The cases share one manager, so the check below also catches a bed that stays on after
        // the player has left.
        Play(100);
        for (int a = 0; a < SoundMgrBank::AreaCount; ++a)
            EXPECT_NEAR(mgr->AmbienceLevel(a), a == c.area ? 1.0f : 0.0f, 1e-4) << c.area << " " << a;
        EXPECT_GT(Play(30)[0], 1e-6) << "heard in area " << c.area;
    }
    // Between the factory and the market both are heard, together no louder than one.
    const std::array<float, 3> between = SoundMgr::AreaWeights(glm::vec3(10.0f, 0.0f, -13.0f));
    // Areas overlap at their borders, so walking across one blends the beds instead of switching
    // them. The sum is limited so that the blend does not swell.
    EXPECT_GT(between[SoundMgrBank::Factory], 0.3f);
    EXPECT_GT(between[SoundMgrBank::Market], 0.3f);
    EXPECT_LE(between[0] + between[1] + between[2], 1.0f + 1e-5f);
    // Outside all three areas every weight is zero.
    EXPECT_EQ(SoundMgr::AreaWeights(glm::vec3(-40.0f, 0.0f, 20.0f)), (std::array<float, 3>{}));
    // The player still stands in the market, the last case, so its bed would go on sounding but
    // for the switch.
    mgr->SoundOn(false);
    Play(200);
    EXPECT_EQ(mgr->AmbienceLevel(SoundMgrBank::Market), 0.0f);
    EXPECT_EQ(Play(30)[0], 0.0) << "the ambience follows the sound switch";
}

TEST_F(SoundMgrTest, FootstepsSoundByTheGroundUnderfoot) {
    struct Case {
        glm::vec3 at;
        const char* sound;
    };
    // Factory and market have a floor, the garden is grass, and paths lie between them. Two cases
    // share x = -19 and differ only in z: -33 is grass, -22.5 is path.
    const Case table[] = {{{-19.0f, 0.0f, -33.0f}, "step_grass"}, {{-19.0f, 0.0f, -22.5f}, "step_path"},
                          {{-10.0f, 0.0f, -19.0f}, "step_path"},  {{15.0f, 0.0f, -22.0f}, "step_floor"},
                          {{4.0f, 0.0f, -3.0f}, "step_floor"},    {{0.0f, 0.0f, 8.0f}, "step_path"},
                          {{30.0f, 0.0f, 20.0f}, "step_grass"}};
    for (const Case& c : table) EXPECT_STREQ(SoundMgr::StepSound(c.at), c.sound);
    Start();
    SoundMgr::Footstep(glm::vec3(15.0f, 0.0f, -22.0f));
    // Footstep must choose the same sound as StepSound does for this spot.
    EXPECT_EQ(mgr->Plays("step_floor"), 1);
}

TEST_F(SoundMgrTest, AnEffectLeftOfTheCameraIsLouderOnTheLeft) {
    LocalSave::SetBool(SoundMgr::MUSICON, false);
    // The game's camera: above and south of what it looks at, looking north.
    engine::Node* cam = scene->CreateNode("cam");
    cam->AddComponent<engine::Camera>();
    cam->SetPosition(glm::vec3(0.0f, 12.0f, -10.0f));
    cam->LookAt(glm::vec3(0.0f));
    Start();
    // One more step, so that the manager has found the camera before the panning is read.
    StepFrames(1);
    EXPECT_LT(mgr->PanOf(glm::vec3(-6.0f, 0.0f, 0.0f)), -0.2f);
    EXPECT_GT(mgr->PanOf(glm::vec3(6.0f, 0.0f, 0.0f)), 0.2f);
    EXPECT_NEAR(mgr->PanOf(glm::vec3(0.0f, 0.0f, 0.0f)), 0.0f, 0.02f);
    SoundMgr::Play("unlock", glm::vec3(-6.0f, 0.0f, 0.0f));
    const std::vector<double> left = Play(20);
    // The values are mean squares, so this compares energy and not amplitude.
    EXPECT_GT(left[0], 2.0 * left[1]);
    // Leaves time between two plays of the same effect, so that its cooldown does not drop the
    // second.
    StepFrames(60);
    SoundMgr::Play("unlock", glm::vec3(6.0f, 0.0f, 0.0f));
    const std::vector<double> right = Play(20);
    EXPECT_GT(right[1], 2.0 * right[0]);
}

TEST_F(SoundMgrTest, EffectsGetQuieterWithDistanceFromTheCamera) {
    struct Case {
        float distance;
        float gain;
    };
    const Case table[] = {
        {0.0f, 1.0f},    {10.0f, 1.0f}, {16.0f, 1.0f},   {32.0f, 0.379f},
        {69.0f, 0.129f}, {70.0f, 0.0f}, {1000.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : table) EXPECT_NEAR(SoundMgr::DistanceGain(c.distance), c.gain, 0.002f) << c.distance;

    LocalSave::SetBool(SoundMgr::MUSICON, false);
    // The camera stays where its node was created, and the effects below are placed straight along
    // z at 10, 40 and 80.
    scene->CreateNode("cam")->AddComponent<engine::Camera>();
    Start();
    StepFrames(1);  // the listener is found after the first frame
    SoundMgr::Play("unlock", glm::vec3(0.0f, 0.0f, 10.0f));
    const double near = RenderPeak(1.0);
    StepFrames(60);
    SoundMgr::Play("unlock", glm::vec3(0.0f, 0.0f, 40.0f));
    const double far = RenderPeak(1.0);
    // Both peaks come from the same clip, and at 10 the gain is 1, so their ratio is the gain at
    // 40.
    EXPECT_NEAR(far / near, SoundMgr::DistanceGain(40.0f), 0.02);
    StepFrames(60);
    SoundMgr::Play("unlock", glm::vec3(0.0f, 0.0f, 80.0f));
    // At 80 the gain is zero, so the third request is refused and takes up no voice.
    EXPECT_EQ(mgr->Plays("unlock"), 2) << "out of earshot: not started at all";
}

TEST_F(SoundMgrTest, AHundredCoinsInOneSecondAmongEverythingElseNeverClip) {
    Start();          // music on
    StepFrames(100);  // music at full level
    double peak = 0.0;
    int coins = 0;
    // Coins are issued by keeping up with a target of 100 for 60 frames, in whole numbers. Frame 0
    // plays two (0 and 60 are below 100, 120 is not), frame 1 two more and frame 2 one, and so on:
    // five for every three frames.
    for (int frame = 0; frame < 60; ++frame) {
        // 100 coins spread over the second, with the louder sounds of a busy moment among them.
        for (; coins * 60 < (frame + 1) * 100; ++coins) SoundMgr::Play("coin", glm::vec3(0.0f));
        if (frame % 5 == 0) SoundMgr::Play("chop", glm::vec3(0.0f));
        if (frame % 3 == 0) SoundMgr::Play("pod", glm::vec3(0.0f));
        if (frame == 10) SoundMgr::Play("unlock");
        if (frame == 30) SoundMgr::Play("levelup");
        if (frame == 40) SoundMgr::Play("reward");
        StepFrames(1);
        // Renders one frame's worth for each step, so sounds overlap as they would in play.
        peak = std::max(peak, RenderPeak(1.0 / 60.0));
    }
    // Also measures the tails, which go on after the last request.
    peak = std::max(peak, RenderPeak(1.5));
    EXPECT_EQ(coins, 100);
    EXPECT_LT(peak, 0.95) << "well inside full scale";
    EXPECT_GT(peak, 0.3) << "and still loud";
    // Most of the 100 requests may be dropped by cooldown or priority, but the coins must not fall
    // silent altogether.
    EXPECT_GE(mgr->Plays("coin"), 5) << "coins still tick, though the fanfares come first";
    // Each of the three was requested once, so a sum of 3 means none was crowded out.
    EXPECT_EQ(mgr->Plays("unlock") + mgr->Plays("levelup") + mgr->Plays("reward"), 3)
        << "rewards always heard";
}

TEST_F(SoundMgrTest, AnUnknownNameIsReportedOnceAndPlaysNothing) {
    Start();
    SoundMgr::Play("kaboom");
    SoundMgr::Play("kaboom");
    // The second request for the same name adds no line, so a wrong name used on every frame
    // cannot flood the log.
    EXPECT_EQ(LoggedCount("SoundMgr: no sound named kaboom"), 1u);
    EXPECT_EQ(audio->Stats().played, 0);
}

}  // namespace
