#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/WavWriter.h"

namespace engine {

class AudioSystem;

/// Records what an AudioSystem's loopback device mixes into a WAV file, rendering as the
/// clock advances: offline, so a headless run of any speed yields the audio of its game time.
class AudioRecorder {
public:
    /// Opens a loopback device on `audio` (which must have none yet) and the file `path`.
    /// Check Problem() afterwards: empty when recording. Finish also writes `path` + ".cues":
    /// a line per effect started (seconds, name, left and right gain), tab-separated, and the
    /// system's marks among them.
    AudioRecorder(AudioSystem& audio, const std::string& path, int sampleRate = 44100);

    /// Why recording is not possible, or empty.
    const std::string& Problem() const { return problem_; }
    /// Renders everything up to `seconds` of the clock not rendered yet.
    void RenderUntil(double seconds);
    /// Closes the file; false when recording was impossible or a write failed.
    bool Finish();
    int64_t FramesWritten() const { return wav_.FramesWritten(); }

private:
    AudioSystem& audio_;
    std::string path_;
    WavWriter wav_;
    std::string problem_;
    int sampleRate_;
    int64_t rendered_ = 0;
    std::vector<float> mix_;
    std::vector<int16_t> pcm_;
};

}  // namespace engine
