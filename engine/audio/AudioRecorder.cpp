#include "engine/audio/AudioRecorder.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

AudioRecorder::AudioRecorder(AudioSystem& audio, const std::string& path, int sampleRate)
    : audio_(audio), sampleRate_(sampleRate) {
    if (!audio_.OpenLoopback(sampleRate, &problem_)) {
        if (problem_.empty()) problem_ = "no loopback device";
        return;
    }
    if (!wav_.Open(path, sampleRate, AudioDevice::Channels)) problem_ = "cannot write " + path;
}

void AudioRecorder::RenderUntil(double seconds) {
    if (!problem_.empty()) return;
    AudioDevice* device = audio_.Device();
    if (!device) return;
    // Whole frames from the start of the clock: rounding never accumulates into drift.
    const int64_t target = static_cast<int64_t>(std::llround(seconds * sampleRate_));
    while (rendered_ < target) {
        const int64_t n = std::min<int64_t>(target - rendered_, 4096);
        mix_.assign(static_cast<size_t>(n) * AudioDevice::Channels, 0.0f);
        device->Render(mix_.data(), static_cast<int>(n));
        pcm_.resize(mix_.size());
        // Anything past full scale is clamped here, as a speaker would: a clipped mix shows as
        // samples at the limit.
        for (size_t i = 0; i < mix_.size(); ++i)
            pcm_[i] = static_cast<int16_t>(std::lround(std::clamp(mix_[i], -1.0f, 1.0f) * 32767.0f));
        if (!wav_.Append(pcm_.data(), n)) {
            problem_ = "a write failed";
            return;
        }
        rendered_ += n;
    }
}

bool AudioRecorder::Finish() {
    const bool closed = wav_.Close();
    return problem_.empty() && closed;
}

}  // namespace engine
