/*
 * Checks the planner that decides whether a sound may start, on which voice, how loud, and which
 * voices must stop for it. It needs no device: a request passes gain, pitch and the current time,
 * so tests move time by hand. Cooldown, the cap per sound, the number of voices and the headroom
 * can each refuse or change a start, so most tests leave the other limits wide to isolate one.
 * Requests go in time order, since earlier starts stay booked until their clips end.
 */
#include "engine/audio/VoicePlanner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

constexpr int kRate = 1000;  // coarse clips keep the tables small; the planner only reads shapes

/// A clip of `seconds` whose level falls linearly from `peak` to 0.
AudioClip Fading(float seconds, float peak) {
    AudioClip c;
    c.sampleRate = kRate;
    const size_t n = static_cast<size_t>(seconds * kRate);
    for (size_t i = 0; i < n; ++i)
        c.samples.push_back(peak * (1.0f - static_cast<float>(i) / static_cast<float>(n)));
    return c;
}

// A constant level keeps a voice's charge the same until it ends, which makes the headroom sums
// below exact.
AudioClip Steady(float seconds, float peak) {
    AudioClip c;
    c.sampleRate = kRate;
    c.samples.assign(static_cast<size_t>(seconds * kRate), peak);
    return c;
}

SoundSettings Settings(float cooldown, int maxVoices, int priority) {
    SoundSettings s;
    s.cooldown = cooldown;
    s.maxVoices = maxVoices;
    s.priority = priority;
    return s;
}

TEST(VoicePlannerTest, ASoundIsNotRestartedWithinItsCooldown) {
    VoicePlanner p(8, 1.0f);
    const int s = p.AddSound(Steady(0.1f, 0.1f), Settings(0.05f, 8, 1));
    EXPECT_EQ(p.Request(s, 1.0f, 1.0f, 0.0).outcome, PlayOutcome::Played);
    // The refused request must not restart the cooldown, or the one at 0.05 would fail too. At
    // exactly the cooldown a start is allowed again.
    EXPECT_EQ(p.Request(s, 1.0f, 1.0f, 0.049).outcome, PlayOutcome::Cooldown);
    EXPECT_EQ(p.Request(s, 1.0f, 1.0f, 0.05).outcome, PlayOutcome::Played);
}

TEST(VoicePlannerTest, UnknownSoundsAndSilentRequestsAreRefused) {
    VoicePlanner p(4, 1.0f);
    const int s = p.AddSound(Steady(0.1f, 0.1f), Settings(0.0f, 2, 1));
    // Just past the last sound and below the first are both unknown. Zero gain or zero pitch on a
    // known sound is answered with the same outcome.
    EXPECT_EQ(p.Request(s + 1, 1.0f, 1.0f, 0.0).outcome, PlayOutcome::UnknownSound);
    EXPECT_EQ(p.Request(-1, 1.0f, 1.0f, 0.0).outcome, PlayOutcome::UnknownSound);
    EXPECT_EQ(p.Request(s, 0.0f, 1.0f, 0.0).outcome, PlayOutcome::UnknownSound);
    EXPECT_EQ(p.Request(s, 1.0f, 0.0f, 0.0).outcome, PlayOutcome::UnknownSound);
}

TEST(VoicePlannerTest, ASoundAtItsVoiceCapReplacesItsOwnOldestVoice) {
    // Headroom of 10 and eight voices leave the sound's own cap of two as the only limit that can
    // act.
    VoicePlanner p(8, 10.0f);
    const int s = p.AddSound(Steady(1.0f, 0.1f), Settings(0.0f, 2, 1));
    const auto a = p.Request(s, 1.0f, 1.0f, 0.0);
    const auto b = p.Request(s, 1.0f, 1.0f, 0.1);
    const auto c = p.Request(s, 1.0f, 1.0f, 0.2);
    ASSERT_EQ(c.outcome, PlayOutcome::Played);
    EXPECT_EQ(c.voice, a.voice) << "the oldest voice of the sound is reused";
    EXPECT_NE(c.voice, b.voice);
    EXPECT_EQ(p.ActiveVoices(0.2), 2);
}

TEST(VoicePlannerTest, VoicesFallSilentAfterTheClipPlayedAtItsPitch) {
    VoicePlanner p(4, 10.0f);
    const int s = p.AddSound(Steady(1.0f, 0.1f), Settings(0.0f, 4, 1));
    p.Request(s, 1.0f, 2.0f, 0.0);  // twice as fast: half a second
    p.Request(s, 1.0f, 0.5f, 0.0);  // half as fast: two seconds
    // The checks sit just either side of the end times: 1 s at pitch 2 ends at 0.5 s, and at pitch
    // 0.5 at 2 s.
    EXPECT_EQ(p.ActiveVoices(0.49), 2);
    EXPECT_EQ(p.ActiveVoices(0.51), 1);
    EXPECT_EQ(p.ActiveVoices(2.01), 0);
}

TEST(VoicePlannerTest, WithEveryVoiceBusyTheOldestOfTheLowestPriorityMakesWay) {
    struct Case {
        const char* what;
        int newPriority;
        PlayOutcome outcome;
        int takenVoice;  // index into the started voices, -1 for none
    };
    const Case cases[] = {
        {"a more important sound takes the oldest low voice", 3, PlayOutcome::Played, 0},
        {"an equal sound takes the oldest of the lowest", 1, PlayOutcome::Played, 0},
        {"a less important sound finds no voice", 0, PlayOutcome::NoVoice, -1},
    };
    for (const Case& c : cases) {
        VoicePlanner p(3, 10.0f);
        const int low = p.AddSound(Steady(1.0f, 0.1f), Settings(0.0f, 3, 1));
        const int high = p.AddSound(Steady(1.0f, 0.1f), Settings(0.0f, 3, 2));
        const int fresh = p.AddSound(Steady(1.0f, 0.1f), Settings(0.0f, 3, c.newPriority));
        // The order fills all three voices: low at 0.0, high at 0.1, low at 0.2. The oldest of the
        // lowest priority is therefore v0, the one a priority of 1 or 3 must take.
        const int v0 = p.Request(low, 1.0f, 1.0f, 0.0).voice;
        p.Request(high, 1.0f, 1.0f, 0.1);
        p.Request(low, 1.0f, 1.0f, 0.2);
        const auto d = p.Request(fresh, 1.0f, 1.0f, 0.3);
        EXPECT_EQ(d.outcome, c.outcome) << c.what;
        // A refused request has no voice to compare.
        if (c.takenVoice >= 0) {
            EXPECT_EQ(d.voice, v0) << c.what;
        }
    }
}

TEST(VoicePlannerTest, AStartIsTurnedDownToTheHeadroomLeftAndOnlyThenTakesTheRoomOfItsOwnRank) {
    VoicePlanner p(8, 1.0f);
    const int s = p.AddSound(Steady(1.0f, 0.4f), Settings(0.0f, 8, 1));
    EXPECT_FLOAT_EQ(p.Request(s, 1.0f, 1.0f, 0.0).gain, 1.0f);    // 0.4 booked
    EXPECT_FLOAT_EQ(p.Request(s, 1.0f, 1.0f, 0.0).gain, 1.0f);    // 0.8 booked
    EXPECT_NEAR(p.Request(s, 1.0f, 1.0f, 0.0).gain, 0.5f, 1e-5);  // only 0.2 left: half level
    // Stopping the oldest frees 0.4, leaving 0.4 + 0.2 = 0.6 booked, so the new 0.4 fits at full
    // gain and the load is back at 1.0.
    const auto fourth = p.Request(s, 1.0f, 1.0f, 0.1);            // none left: the oldest goes
    EXPECT_EQ(fourth.outcome, PlayOutcome::Played);
    EXPECT_EQ(fourth.stop.size(), 1u);
    EXPECT_LE(p.Load(0.1), 1.0f + 1e-5f);
    VoicePlanner full(8, 1.0f);
    const int top = full.AddSound(Steady(1.0f, 0.9f), Settings(0.0f, 8, 3));
    const int small = full.AddSound(Steady(1.0f, 0.5f), Settings(0.0f, 8, 1));  // 0.1 left: a fifth
    full.Request(top, 1.0f, 1.0f, 0.0);
    // Only 0.1 is free for a sound of 0.5. Half level was accepted above but a fifth is refused,
    // and the voice holding the room has priority 3 against 1, so it may not be stopped.
    EXPECT_EQ(full.Request(small, 1.0f, 1.0f, 0.0).outcome, PlayOutcome::NoHeadroom)
        << "a greater one keeps its room";
}

TEST(VoicePlannerTest, AFadingVoiceIsChargedOnlyWhatIsLeftOfIt) {
    VoicePlanner p(8, 1.0f);
    const int s = p.AddSound(Fading(1.0f, 0.8f), Settings(0.0f, 8, 1));
    p.Request(s, 1.0f, 1.0f, 0.0);
    // The charge follows the loudest level still ahead in the clip. In a falling clip that is the
    // present level: 0.8 at the start and 0.8 x (1 - 0.5) = 0.4 halfway.
    EXPECT_NEAR(p.Load(0.0), 0.8f, 0.01f);
    EXPECT_NEAR(p.Load(0.5), 0.4f, 0.01f);
    EXPECT_NEAR(p.Request(s, 1.0f, 1.0f, 0.5).gain, 0.75f, 0.01f)
        << "room for 0.6 of the new 0.8, not the 0.2 the first voice's full peak would leave";
}

TEST(VoicePlannerTest, AnImportantSoundTakesHeadroomFromLesserOnes) {
    VoicePlanner p(8, 1.0f);
    const int coin = p.AddSound(Steady(1.0f, 0.3f), Settings(0.0f, 8, 1));
    const int chime = p.AddSound(Steady(1.0f, 0.8f), Settings(0.0f, 1, 3));
    // Three coins book 0.9. Stopping one leaves 0.4 free, two 0.7 and three 1.0, so the chime
    // reaches full gain only once all three are gone. It is not turned down to spare the last one,
    // unlike a start among equals.
    for (int i = 0; i < 3; ++i) p.Request(coin, 1.0f, 1.0f, 0.0);
    const auto d = p.Request(chime, 1.0f, 1.0f, 0.0);
    ASSERT_EQ(d.outcome, PlayOutcome::Played);
    EXPECT_FLOAT_EQ(d.gain, 1.0f);
    EXPECT_EQ(d.stop.size(), 3u) << "all three coins give way: two are not enough for 0.8";
    EXPECT_LE(p.Load(0.0), 1.0f + 1e-5f);
}

TEST(VoicePlannerTest, TheLoopsReservationLeavesTheEffectsTheRest) {
    VoicePlanner p(8, 1.0f);
    const int s = p.AddSound(Steady(1.0f, 0.5f), Settings(0.0f, 8, 1));
    // The reservation leaves 1.0 - 0.75 = 0.25 for effects, half of the sound's 0.5.
    p.ReserveLoop(0.75f);
    EXPECT_NEAR(p.Request(s, 1.0f, 1.0f, 0.0).gain, 0.5f, 1e-5f);
}

TEST(VoicePlannerTest, AHundredStartsInOneSecondNeverBookMoreThanTheHeadroom) {
    VoicePlanner p(16, 0.89f);
    const int coin = p.AddSound(Fading(0.25f, 0.45f), Settings(0.045f, 3, 1));
    const int chop = p.AddSound(Fading(0.2f, 0.8f), Settings(0.08f, 2, 2));
    const int chime = p.AddSound(Fading(1.0f, 0.8f), Settings(0.3f, 1, 3));
    // With 0.27 set aside, effects share 0.62. A coin peaks at 0.45 x 0.6 = 0.27, while a chop or
    // chime at 0.8 x 0.9 = 0.72 cannot fit at its full request.
    p.ReserveLoop(0.27f);
    int played = 0;
    for (int i = 0; i < 100; ++i) {
        const double now = i * 0.01;
        // The comparison adds 1 for a start and 0 for a refusal.
        played += p.Request(coin, 0.6f, 1.0f, now).outcome == PlayOutcome::Played;
        // Chop requests come every 0.07 s, inside the 0.08 s cooldown, so one straight after a
        // start is refused. Chimes are asked for at 0, 0.4 and 0.8 s, clear of their 0.3 s.
        if (i % 7 == 0) p.Request(chop, 0.9f, 1.0f, now);
        if (i % 40 == 0) p.Request(chime, 0.9f, 1.0f, now);
        ASSERT_LE(p.Load(now), 0.89f + 1e-5f) << "at " << now << " s";
        ASSERT_LE(p.ActiveVoices(now), 16);
    }
    EXPECT_GE(played, 10) << "the coins still tick throughout, between the louder sounds";
    // One second over 0.045 s is 22.2 intervals, so at most 23 starts counting the first.
    EXPECT_LE(played, 23) << "but no faster than their cooldown";
}

}  // namespace
}  // namespace engine
