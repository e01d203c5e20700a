/*
 * Plans each play request first and then carries it out on the device, if one is open. Play asks
 * the planner, counts the outcome and starts the chosen voice; PlayLoop reserves the track's peak
 * in the planner and uses the source after the effect voices. OnPhase supplies the clock that the
 * planner's decisions use. Sounds added before a device is open have no buffer on it, so open the
 * device first.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

AudioSystem::AudioSystem() : planner_(EffectVoices, Headroom) {}

AudioSystem::~AudioSystem() = default;

bool AudioSystem::OpenDefaultDevice() {
    if (device_) return true;
    std::string problem;
    // One voice more than the effects: the loop plays on the last source.
    device_ = AudioDevice::OpenDefault(EffectVoices + 1, &problem);
    // Too few sources counts as failure, since the loop voice would have no source. The reset also
    // frees the process's single device slot.
    if (!device_ || device_->SourceCount() < EffectVoices + 1) {
        device_.reset();
        Log::Info("audio: " + (problem.empty() ? std::string("too few voices") : problem) +
                  ", playing silent");
        return false;
    }
    return true;
}

bool AudioSystem::OpenLoopback(int sampleRate, std::string* problem) {
    if (device_) {
        if (problem) *problem = "an audio device is open already";
        return false;
    }
    device_ = AudioDevice::OpenLoopback(sampleRate, EffectVoices + 1, problem);
    if (device_ && device_->SourceCount() < EffectVoices + 1) {
        device_.reset();
        if (problem) *problem = "the loopback device has too few voices";
    }
    return device_ != nullptr;
}

int AudioSystem::SampleRate() const {
    return device_ ? device_->SampleRate() : DefaultSampleRate;
}

int AudioSystem::AddSound(const AudioClip& clip, const SoundSettings& settings) {
    // The planner's id is used as the index into buffers_, so both must be added to together, and
    // only here.
    buffers_.push_back(device_ ? device_->AddBuffer(clip) : -1);
    return planner_.AddSound(clip, settings);
}

PlayOutcome AudioSystem::Play(int sound, float gain, float pitch) {
    const VoicePlanner::Decision d = planner_.Request(sound, std::min(gain, 1.0f), pitch, now_);
    switch (d.outcome) {
        case PlayOutcome::Played:
            ++stats_.played;
            break;
        case PlayOutcome::Cooldown:
            ++stats_.cooldown;
            return d.outcome;
        case PlayOutcome::NoVoice:
            ++stats_.noVoice;
            return d.outcome;
        case PlayOutcome::NoHeadroom:
            ++stats_.noHeadroom;
            return d.outcome;
        case PlayOutcome::UnknownSound:
            return d.outcome;
    }
    // Refused requests have returned by now, so an unknown id never reaches buffers_. Voices are
    // stopped before the start, so a voice named in both would still play.
    if (device_) {
        for (int v : d.stop) device_->Stop(v);
        device_->Start(d.voice, buffers_[static_cast<size_t>(sound)], d.gain, pitch, false);
    }
    return d.outcome;
}

void AudioSystem::PlayLoop(int sound, float gain) {
    if (sound < 0 || sound >= static_cast<int>(buffers_.size())) return;
    loopSound_ = sound;
    loopMaxGain_ = std::clamp(gain, 0.0f, 1.0f);
    loopGain_ = loopMaxGain_;
    // The reservation is the loudest the track can get: gain 0.5 with a peak of 0.8 reserves 0.4.
    // SetLoopGain may not exceed this gain, because it does not change the reservation.
    planner_.ReserveLoop(loopMaxGain_ * planner_.PeakOf(sound));
    if (device_) device_->Start(EffectVoices, buffers_[static_cast<size_t>(sound)], loopGain_, 1.0f, true);
}

void AudioSystem::SetLoopGain(float gain) {
    if (loopSound_ < 0) return;
    loopGain_ = std::clamp(gain, 0.0f, loopMaxGain_);
    if (device_) device_->SetGain(EffectVoices, loopGain_);
}

void AudioSystem::StopLoop() {
    if (loopSound_ < 0) return;
    loopSound_ = -1;
    loopGain_ = loopMaxGain_ = 0.0f;
    planner_.ReserveLoop(0.0f);
    if (device_) device_->Stop(EffectVoices);
}

void AudioSystem::StopEffects() {
    // The planner is told as well, or it would go on counting the silenced voices as busy.
    planner_.StopAll();
    if (device_)
        for (int v = 0; v < EffectVoices; ++v) device_->Stop(v);
}

void AudioSystem::OnPhase(FramePhase phase, Scene& scene) {
    if (phase != FramePhase::Input) return;
    const GameTime& t = scene.Time();
    // At time 2.0 with a frame of 0.5 the clock reads 1.5, and requests made later in the frame
    // share it.
    now_ = t.unscaledTime - t.unscaledDeltaTime;
    if (device_) device_->SetPaused(t.paused);
}

}  // namespace engine
