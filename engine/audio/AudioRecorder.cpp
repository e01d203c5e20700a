/*
 * Pulls the mix out of a loopback device in step with a clock the caller advances, converts it to
 * 16-bit samples and appends them to a WAV file, then lists the cues beside it. The first failure
 * stays in problem_, after which RenderUntil does nothing and Finish returns false.
 */
#include "engine/audio/AudioRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

AudioRecorder::AudioRecorder(AudioSystem& audio, const std::string& path, int sampleRate)
    : audio_(audio), path_(path), sampleRate_(sampleRate) {
    audio_.KeepCues(true);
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
    // Chunks of at most 4096 frames keep the buffers small: 10000 frames due are rendered as 4096,
    // 4096 and 1808. A time already rendered leaves the loop unentered.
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
    // Comes before the check so that the WAV file is closed after a failure too.
    const bool closed = wav_.Close();
    if (!problem_.empty() || !closed) return false;
    std::FILE* cues = std::fopen((path_ + ".cues").c_str(), "w");
    if (!cues) return false;
    bool ok = std::fprintf(cues, "seconds\tsound\tleft\tright\n") > 0;
    for (const AudioSystem::Cue& c : audio_.Cues())
        ok = ok && std::fprintf(cues, "%.4f\t%s\t%.4f\t%.4f\n", c.time,
                                (c.sound < 0 ? c.mark : audio_.SoundName(c.sound)).c_str(),
                                static_cast<double>(c.left), static_cast<double>(c.right)) > 0;
    // fclose stands first so that the file is closed even after a failed print; its result also
    // covers buffered text that could not be written out.
    return std::fclose(cues) == 0 && ok;
}

}  // namespace engine
