/*
 * Puts each effect request to the planner first and touches the device only for an admitted one,
 * so requests are judged and counted by the same steps with no device open. The loop and the
 * stream bypass those requests: Reserve holds their levels back from the effects' headroom and has
 * to run after a change to either. A sound's id indexes buffers_ and names_, and its clip is
 * uploaded only while it is being added, so the device is opened before the sounds are registered.
 * In a frame, the Input phase sets the clock and AfterLate tops up the stream.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

static_assert(StreamMixer::BlockFrames == AudioDevice::StreamBlockFrames,
              "the mixer fills exactly the blocks the device queues");

AudioSystem::AudioSystem() : planner_(EffectVoices, Headroom) {}

AudioSystem::~AudioSystem() = default;

bool AudioSystem::OpenDefaultDevice() {
    if (device_) return true;
    std::string problem;
    // One voice more than the effects: the loop plays on the last one.
    device_ = AudioDevice::OpenDefault(EffectVoices + 1, &problem);
    // A device may open with fewer voices than asked for. It is dropped then, because the loop
    // plays on index 16, which exists only when all 17 were made.
    if (!device_ || device_->VoiceCount() < EffectVoices + 1) {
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
    if (device_ && device_->VoiceCount() < EffectVoices + 1) {
        device_.reset();
        if (problem) *problem = "the loopback device has too few voices";
    }
    return device_ != nullptr;
}

int AudioSystem::SampleRate() const {
    return device_ ? device_->SampleRate() : DefaultSampleRate;
}

int AudioSystem::AddSound(const AudioClip& clip, const SoundSettings& settings, std::string name) {
    buffers_.push_back(device_ ? device_->AddBuffer(clip) : -1);
    names_.push_back(std::move(name));
    return planner_.AddSound(clip, settings);
}

const std::string& AudioSystem::SoundName(int sound) const {
    static const std::string none;
    return sound >= 0 && sound < static_cast<int>(names_.size()) ? names_[static_cast<size_t>(sound)] : none;
}

void AudioSystem::Mark(std::string text) {
    if (keepCues_) cues_.push_back(Cue{now_, -1, 0.0f, 0.0f, std::move(text)});
}

void AudioSystem::PanGains(float gain, float pan, float* left, float* right) {
    constexpr float kQuarterPi = 0.785398163f;
    // clamp would let a NaN through into both gains, so any pan that is not finite counts as
    // centre.
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    // Centre gives pi/4, where both factors come to 1. A pan of 0.5 gives 3pi/8: the left factor
    // is 0.541, and the right one, 1.307, is cut to 1.
    const float angle = (p + 1.0f) * kQuarterPi;  // 0 left, pi/4 centre, pi/2 right
    *left = gain * std::min(1.0f, std::sqrt(2.0f) * std::cos(angle));
    *right = gain * std::min(1.0f, std::sqrt(2.0f) * std::sin(angle));
}

PlayOutcome AudioSystem::Play(int sound, float gain, float pitch, float pan) {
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
    float left = 0.0f, right = 0.0f;
    PanGains(d.gain, pan, &left, &right);
    // Refused requests have returned by now, so only admitted effects are listed, with or without
    // a device.
    if (keepCues_) cues_.push_back(Cue{now_, sound, left, right, {}});
    if (device_) {
        for (int v : d.stop) device_->Stop(v);
        device_->Start(d.voice, buffers_[static_cast<size_t>(sound)], left, right, pitch, false);
    }
    return d.outcome;
}

void AudioSystem::PlayLoop(int sound, float gain) {
    if (sound < 0 || sound >= static_cast<int>(buffers_.size())) return;
    loopSound_ = sound;
    loopMaxGain_ = std::clamp(gain, 0.0f, 1.0f);
    loopGain_ = loopMaxGain_;
    // The starting gain is reserved, not the current one, so a fade can come back up without
    // asking the planner for room.
    Reserve();
    if (device_)
        device_->Start(EffectVoices, buffers_[static_cast<size_t>(sound)], loopGain_, loopGain_, 1.0f, true);
}

void AudioSystem::SetLoopGain(float gain) {
    if (loopSound_ < 0) return;
    loopGain_ = std::clamp(gain, 0.0f, loopMaxGain_);
    if (device_) device_->SetGain(EffectVoices, loopGain_, loopGain_);
}

void AudioSystem::StopLoop() {
    if (loopSound_ < 0) return;
    loopSound_ = -1;
    loopGain_ = loopMaxGain_ = 0.0f;
    Reserve();
    if (device_) device_->Stop(EffectVoices);
}

// A loop started at 0.5 with a peak of 0.8 takes 0.4; a stream ceiling of 0.3 brings the reserve
// to 0.7. During a hold the larger of the held and current ceilings counts, and the first call
// after it clears the held one.
void AudioSystem::Reserve() {
    const float loop = loopSound_ >= 0 ? loopMaxGain_ * planner_.PeakOf(loopSound_) : 0.0f;
    float stream = stream_ ? stream_->Ceiling() : 0.0f;
    if (now_ < holdUntil_)
        stream = std::max(stream, heldCeiling_);
    else
        heldCeiling_ = 0.0f;
    planner_.ReserveLoop(loop + stream);
}

// The returned mixer belongs to this system, and the next StartStream destroys it, so callers must
// not keep the reference beyond that.
StreamMixer& AudioSystem::StartStream(int buses, float ceiling) {
    if (device_) device_->StopStream();
    stream_ = std::make_unique<StreamMixer>(buses, ceiling);
    Reserve();
    return *stream_;
}

bool AudioSystem::SetStreamCeiling(float ceiling) {
    if (!stream_) return false;
    const float now = stream_->Ceiling();
    // Swaps the stream's present share of the load for the new one. With a load of 0.6, going from
    // 0.3 to 0.5 gives 0.8 and fits under 0.89; going to 0.7 gives 1.0 and is refused.
    if (ceiling > now && planner_.Load(now_) - now + ceiling > planner_.Headroom()) return false;
    if (ceiling < now) {
        // The blocks already queued were mixed under the old ceiling: it stays reserved until
        // they have played.
        heldCeiling_ = std::max(heldCeiling_, now);
        // Six blocks of 1024 frames last 0.139 s at 44100 Hz; half as much again makes the hold
        // about 0.209 s.
        holdUntil_ = now_ + 1.5 * StreamBlocks * StreamMixer::BlockFrames / static_cast<double>(SampleRate());
    }
    stream_->SetCeiling(ceiling);
    Reserve();
    return true;
}

void AudioSystem::FeedStream() {
    if (!stream_ || !device_) return;
    block_.resize(static_cast<size_t>(StreamMixer::BlockFrames) * 2);
    // The queue length is read once and counted up from there; a refused block ends the top-up
    // until the next call.
    for (int queued = device_->StreamQueued(); queued < StreamBlocks; ++queued) {
        stream_->Mix(block_.data());
        if (!device_->QueueStream(block_.data())) return;
    }
}

// The planner is cleared along with the device so that it does not count silenced voices as busy.
// The loop's voice lies past the bound and plays on.
void AudioSystem::StopEffects() {
    planner_.StopAll();
    if (device_)
        for (int v = 0; v < EffectVoices; ++v) device_->Stop(v);
}

void AudioSystem::OnPhase(FramePhase phase, Scene& scene) {
    if (phase == FramePhase::AfterLate) FeedStream();
    if (phase != FramePhase::Input) return;
    const GameTime& t = scene.Time();
    // The scene's time already includes this frame's step: 10.016 s with a step of 0.016 s puts
    // the clock at 10.000 s.
    now_ = t.unscaledTime - t.unscaledDeltaTime;
    // Needs the new clock. This is what releases a held ceiling once its time is up, even if
    // neither loop nor stream changes again.
    if (heldCeiling_ > 0.0f) Reserve();
    if (device_) device_->SetPaused(t.paused);
}

}  // namespace engine
