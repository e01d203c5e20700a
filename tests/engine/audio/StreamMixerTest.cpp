/*
 * Drives a StreamMixer by hand, one block at a time, and checks the interleaved left and right
 * samples it writes. A clip is added first; a note or loop then names it by the returned index and
 * picks a bus by number. Every Mix call moves the mixer's frame counter on by one block, so start
 * frames are worked out from Frame(). Bus gains glide over a block, which is why tests that
 * compare settled note levels mix one block before they add notes.
 */
#include "engine/audio/StreamMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr int kBlock = StreamMixer::BlockFrames;

AudioClip Constant(int frames, float value) {
    AudioClip c;
    c.samples.assign(static_cast<size_t>(frames), value);
    return c;
}

std::vector<float> MixBlock(StreamMixer& mixer) {
    // Filled with -9 so that a sample Mix leaves unwritten, or adds to instead of setting, shows
    // up in the comparisons.
    std::vector<float> out(static_cast<size_t>(kBlock) * 2, -9.0f);
    mixer.Mix(out.data());
    return out;
}

TEST(StreamMixerTest, ANoteSoundsFromItsFrameToItsEndAcrossBlocks) {
    StreamMixer mixer(1, 1.0f);
    mixer.SetBusGain(0, 1.0f);
    MixBlock(mixer);  // the bus has glided up to its gain
    const int clip = mixer.AddClip(Constant(kBlock, 0.5f));
    // Starting half a block in, a clip one block long must end halfway through the second block.
    // Its 0.5 samples times the note's two gains, 0.4 and 0.2, give 0.2 on the left and 0.1 on the
    // right.
    const int64_t start = mixer.Frame() + kBlock / 2;
    mixer.AddNote(clip, 0, start, 0.4f, 0.2f);
    std::vector<float> first = MixBlock(mixer), second = MixBlock(mixer), third = MixBlock(mixer);
    EXPECT_EQ(first[2 * (kBlock / 2 - 1)], 0.0f) << "nothing before its frame";
    EXPECT_FLOAT_EQ(first[2 * (kBlock / 2)], 0.2f);
    EXPECT_FLOAT_EQ(first[2 * (kBlock / 2) + 1], 0.1f);
    EXPECT_FLOAT_EQ(second[2 * (kBlock / 2 - 1)], 0.2f) << "carried into the next block";
    EXPECT_EQ(second[2 * (kBlock / 2)], 0.0f) << "and ended with its clip";
    EXPECT_EQ(third[0], 0.0f);
    EXPECT_EQ(mixer.ActiveNotes(), 0);
}

TEST(StreamMixerTest, ANoteAddedLateStartsWhereItWouldBeByNow) {
    StreamMixer mixer(1, 1.0f);
    mixer.SetBusGain(0, 1.0f);
    MixBlock(mixer);
    AudioClip ramp;
    for (int i = 0; i < 2 * kBlock; ++i) ramp.samples.push_back(static_cast<float>(i) / (4.0f * kBlock));
    // The start lies 10 frames in the past, so playback enters the ramp at sample 10, whose value
    // is 10 / (4 * kBlock), and not at its first sample.
    mixer.AddNote(mixer.AddClip(std::move(ramp)), 0, mixer.Frame() - 10, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(MixBlock(mixer)[0], 10.0f / (4.0f * kBlock));
}

TEST(StreamMixerTest, BusesAndBedsGlideToTheirGainsOverOneBlock) {
    StreamMixer mixer(2, 1.0f);
    const int bed = mixer.AddLoop(mixer.AddClip(Constant(100, 0.5f)), 1, 1.0f, 1.0f);
    mixer.SetLoopGain(bed, 1.0f);
    mixer.SetBusGain(1, 0.8f);
    std::vector<float> rising = MixBlock(mixer);
    EXPECT_EQ(rising[0], 0.0f) << "from silence, no click";
    for (int i = 1; i < kBlock; ++i) EXPECT_GE(rising[2 * i], rising[2 * (i - 1)]);
    // Both glides are over by now: clip 0.5 times loop gain 1.0 times bus gain 0.8 makes 0.4.
    EXPECT_NEAR(MixBlock(mixer)[0], 0.4f, 1e-6) << "the bed wraps round its short clip and plays on";
    EXPECT_FLOAT_EQ(mixer.BusGain(1), 0.8f);
    // A bus number out of range reads as silent.
    EXPECT_EQ(mixer.BusGain(5), 0.0f);
    mixer.SetBusGain(1, 0.0f);
    std::vector<float> falling = MixBlock(mixer);
    EXPECT_NEAR(falling[0], 0.4f, 1e-6);
    EXPECT_LT(falling[2 * (kBlock - 1)], 0.001f);
}

TEST(StreamMixerTest, TheOutputNeverPassesTheCeilingAndQuietSoundsPassUntouched) {
    StreamMixer mixer(1, 0.3f);
    mixer.SetBusGain(0, 1.0f);
    MixBlock(mixer);
    const int quiet = mixer.AddClip(Constant(kBlock, 0.2f));
    mixer.AddNote(quiet, 0, mixer.Frame(), 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(MixBlock(mixer)[7], 0.2f) << "under the knee nothing bends";
    const int loud = mixer.AddClip(Constant(kBlock, -0.9f));
    // Five notes of -0.9 add up to -4.5, far beyond the ceiling of 0.3, so every sample must land
    // between -0.3 and -0.29. The quiet clip lasted one block and no longer adds to the sum.
    for (int i = 0; i < 5; ++i) mixer.AddNote(loud, 0, mixer.Frame(), 1.0f, 1.0f);
    for (float v : MixBlock(mixer)) {
        EXPECT_LE(std::fabs(v), 0.3f);
        EXPECT_LT(v, -0.29f) << "bent towards the ceiling, keeping its sign";
    }
    mixer.ClearNotes(0);
    EXPECT_EQ(mixer.ActiveNotes(), 0);
}

TEST(StreamMixerTest, TheBlockCallbackSeesEachBlocksFramesInTurn) {
    StreamMixer mixer(1, 1.0f);
    std::vector<std::pair<int64_t, int64_t>> seen;
    mixer.onBlock = [&](int64_t from, int64_t to) { seen.emplace_back(from, to); };
    MixBlock(mixer);
    MixBlock(mixer);
    ASSERT_EQ(seen.size(), 2u);
    // The end frame is exclusive: each block's range begins at the frame where the one before it
    // stopped.
    EXPECT_EQ(seen[0], (std::pair<int64_t, int64_t>{0, kBlock}));
    EXPECT_EQ(seen[1], (std::pair<int64_t, int64_t>{kBlock, 2 * kBlock}));
    EXPECT_EQ(mixer.Frame(), 2 * kBlock);
}

TEST(StreamMixerTest, RequestsForMissingClipsBedsAndBusesAreIgnored) {
    StreamMixer mixer(1, 1.0f);
    EXPECT_EQ(mixer.AddLoop(3, 0, 1.0f, 1.0f), -1);
    const int clip = mixer.AddClip(Constant(10, 0.1f));
    EXPECT_EQ(mixer.AddLoop(clip, 4, 1.0f, 1.0f), -1);
    mixer.AddNote(7, 0, 0, 1.0f, 1.0f);
    mixer.AddNote(clip, -1, 0, 1.0f, 1.0f);
    mixer.SetLoopGain(9, 1.0f);
    EXPECT_EQ(mixer.ActiveNotes(), 0);
    // Mixing must still work after the refused requests.
    MixBlock(mixer);
}

}  // namespace
}  // namespace engine
