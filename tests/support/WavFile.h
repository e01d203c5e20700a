#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace testing_support {

/// A 16-bit PCM WAV file read back whole, with the measures the audio tests use.
struct WavFile {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  ///< interleaved
    bool ok = false;

    int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }

    /// Reads the canonical 44-byte-header layout WavWriter produces.
    static WavFile Read(const std::filesystem::path& file) {
        WavFile w;
        const std::string bytes = ReadFile(file);
        if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
            return w;
        auto u16 = [&](size_t at) {
            return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
                   static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
        };
        auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
        if (u16(20) != 1 || u16(34) != 16 || bytes.compare(36, 4, "data") != 0) return w;
        w.channels = static_cast<int>(u16(22));
        w.sampleRate = static_cast<int>(u32(24));
        const size_t dataBytes = std::min<size_t>(u32(40), bytes.size() - 44);
        w.samples.resize(dataBytes / 2);
        for (size_t i = 0; i < w.samples.size(); ++i) w.samples[i] = static_cast<int16_t>(u16(44 + 2 * i));
        w.ok = true;
        return w;
    }

    /// Root mean square (full scale 1) over [from, to) seconds, all channels.
    double Rms(double from, double to) const {
        const int64_t a = std::clamp<int64_t>(static_cast<int64_t>(from * sampleRate), 0, Frames());
        const int64_t b = std::clamp<int64_t>(static_cast<int64_t>(to * sampleRate), a, Frames());
        if (b <= a) return 0.0;
        double sum = 0.0;
        for (int64_t i = a * channels; i < b * channels; ++i)
            sum += std::pow(samples[static_cast<size_t>(i)] / 32768.0, 2);
        return std::sqrt(sum / static_cast<double>((b - a) * channels));
    }
    /// The loudest 10 ms stretch (its RMS) inside [from, to) seconds.
    double LoudestRms(double from, double to) const {
        double best = 0.0;
        for (double t = from; t + 0.01 <= to + 1e-9; t += 0.005) best = std::max(best, Rms(t, t + 0.01));
        return best;
    }
    /// Largest absolute sample (full scale 1).
    double Peak() const {
        int peak = 0;
        for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak / 32768.0;
    }
    /// Samples at (or beyond) full scale: each one a clip.
    int64_t ClippedSamples() const {
        return std::count_if(samples.begin(), samples.end(),
                             [](int16_t s) { return s >= 32767 || s <= -32767; });
    }
};

}  // namespace testing_support
