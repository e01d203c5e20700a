#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

/// Writes 16-bit PCM into a RIFF/WAVE file. The header's sizes are filled in by Close (or the
/// destructor); a file left unclosed by a crash still holds every sample written.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    /// Creates (truncates) `path`; false when it cannot be written.
    bool Open(const std::string& path, int sampleRate, int channels);
    /// Appends `frames` frames of interleaved samples; false once any write has failed.
    bool Append(const int16_t* samples, int64_t frames);
    /// Completes the header and closes; false when any write failed.
    bool Close();
    int64_t FramesWritten() const { return frames_; }

private:
    bool WriteHeader();

    std::FILE* file_ = nullptr;
    int sampleRate_ = 0;
    int channels_ = 0;
    int64_t frames_ = 0;
    bool failed_ = false;
};

}  // namespace engine
