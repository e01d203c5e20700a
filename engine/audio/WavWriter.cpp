/*
 * Streams PCM to disk without knowing the length beforehand: Open writes a header for zero frames,
 * Append adds samples and counts frames, and Close goes back to rewrite the header with the final
 * sizes. A write error sets failed_, which holds until the next Open, so later appends are refused
 * and Close reports false.
 */
#include "engine/audio/WavWriter.h"

#include <array>

namespace engine {
namespace {

void Put16(unsigned char* at, uint32_t v) {
    at[0] = static_cast<unsigned char>(v & 0xff);
    at[1] = static_cast<unsigned char>((v >> 8) & 0xff);
}
void Put32(unsigned char* at, uint32_t v) {
    Put16(at, v & 0xffff);
    Put16(at + 2, v >> 16);
}

}  // namespace

WavWriter::~WavWriter() {
    Close();
}

bool WavWriter::Open(const std::string& path, int sampleRate, int channels) {
    // Completes a file still open from before, while the frame count and format are still its own.
    Close();
    failed_ = false;
    frames_ = 0;
    sampleRate_ = sampleRate;
    channels_ = channels;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    if (!WriteHeader()) failed_ = true;
    return !failed_;
}

bool WavWriter::WriteHeader() {
    // The canonical 44-byte header: "RIFF" size "WAVE", a 16-byte "fmt " chunk, "data" size.
    const uint64_t bytes = static_cast<uint64_t>(frames_) * static_cast<uint64_t>(channels_) * 2u;
    // The cap leaves room for the 36 added below: 0xffffffd3 + 36 = 0xfffffff7 still fits in 32
    // bits.
    const uint32_t dataBytes = bytes > 0xffffffd3u ? 0xffffffd3u : static_cast<uint32_t>(bytes);
    std::array<unsigned char, 44> h{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    Put32(&h[4], 36u + dataBytes);
    Put32(&h[16], 16u);
    Put16(&h[20], 1u);  // PCM
    Put16(&h[22], static_cast<uint32_t>(channels_));
    Put32(&h[24], static_cast<uint32_t>(sampleRate_));
    Put32(&h[28], static_cast<uint32_t>(sampleRate_ * channels_ * 2));
    Put16(&h[32], static_cast<uint32_t>(channels_ * 2));
    Put16(&h[34], 16u);
    h[36] = 'd';
    h[37] = 'a';
    h[38] = 't';
    h[39] = 'a';
    Put32(&h[40], dataBytes);
    // Leaves the position at byte 44, where the first sample goes after Open.
    return std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(h.data(), 1, h.size(), file_) == h.size();
}

bool WavWriter::Append(const int16_t* samples, int64_t frames) {
    if (!file_ || failed_) return false;
    if (frames <= 0) return true;
    // Little-endian on disk, whatever the machine.
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels_);
    std::array<unsigned char, 4096> chunk;
    for (size_t i = 0; i < count;) {
        size_t n = 0;
        for (; i < count && n + 2 <= chunk.size(); ++i, n += 2)
            Put16(&chunk[n], static_cast<uint16_t>(samples[i]));
        // On a failure the frames of this call stay uncounted, even if earlier chunks were
        // written.
        if (std::fwrite(chunk.data(), 1, n, file_) != n) {
            failed_ = true;
            return false;
        }
    }
    frames_ += frames;
    return true;
}

bool WavWriter::Close() {
    // A repeated call, such as the destructor's, just returns the earlier result.
    if (!file_) return !failed_;
    if (!failed_ && !WriteHeader()) failed_ = true;
    // fclose flushes buffered data, so a write error may first show up here.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace engine
