/*
 * Writes 16-bit WAV files and reads them back, first through the writer alone and then through the
 * recorder, which renders an AudioSystem up to a given time and stores the result. A file is read
 * only after Close or Finish has succeeded.
 */
#include "engine/audio/WavWriter.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSystem.h"
#include "support/TempFolder.h"
#include "support/WavFile.h"

namespace engine {
namespace {

using testing_support::TempFolder;
using testing_support::WavFile;

TEST(WavWriterTest, WrittenSamplesReadBackWithTheirFormat) {
    TempFolder folder;
    const auto file = folder / "out.wav";
    WavWriter w;
    ASSERT_TRUE(w.Open(file.string(), 22050, 2));
    const std::vector<int16_t> a{1, -1, 32767, -32768};
    const std::vector<int16_t> b{300, -300};
    // Append counts frames, not samples: four stereo values are 2 frames and the next two are 1.
    // Two calls show that the finished file covers both.
    ASSERT_TRUE(w.Append(a.data(), 2));
    ASSERT_TRUE(w.Append(b.data(), 1));
    ASSERT_TRUE(w.Close());
    const WavFile back = WavFile::Read(file);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.sampleRate, 22050);
    EXPECT_EQ(back.channels, 2);
    EXPECT_EQ(back.samples, (std::vector<int16_t>{1, -1, 32767, -32768, 300, -300}));
}

TEST(WavWriterTest, AFileThatCannotBeCreatedIsReported) {
    TempFolder folder;
    WavWriter w;
    // The parent folder does not exist and Open does not create it. Append on the unopened writer
    // must then report failure too.
    EXPECT_FALSE(w.Open((folder / "no-such-folder" / "out.wav").string(), 44100, 2));
    EXPECT_FALSE(w.Append(std::vector<int16_t>(2).data(), 1));
}

TEST(AudioRecorderTest, RecordsExactlyTheFramesOfTheClockWithoutDrift) {
    TempFolder folder;
    AudioSystem audio;
    AudioRecorder recorder(audio, (folder / "run.wav").string(), 44100);
    ASSERT_EQ(recorder.Problem(), "");
    // Times are absolute, so rounding in one frame is not carried into the next. A frame is 44100
    // / 60 = 735 samples, and 600 of them make 441000.
    for (int frame = 1; frame <= 600; ++frame) recorder.RenderUntil(frame / 60.0);
    EXPECT_EQ(recorder.FramesWritten(), 441000) << "ten seconds of 1/60 s frames";
    ASSERT_TRUE(recorder.Finish());
    EXPECT_NEAR(WavFile::Read(folder / "run.wav").Seconds(), 10.0, 1e-9);
}

TEST(AudioRecorderTest, AnUnwritableFileIsAProblemAndFinishFails) {
    TempFolder folder;
    AudioSystem audio;
    AudioRecorder recorder(audio, (folder / "missing" / "run.wav").string());
    EXPECT_NE(recorder.Problem(), "");
    // Rendering after a failed open has to be harmless, as the failure is reported through Problem
    // and Finish.
    recorder.RenderUntil(1.0);
    EXPECT_FALSE(recorder.Finish());
}

}  // namespace
}  // namespace engine
