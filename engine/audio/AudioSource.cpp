/*
 * Plays sounds through the scene's AudioSystem, looked up anew on each call; without a scene or
 * that system, nothing sounds. A looping source remembers which sound it put on the shared loop
 * voice and acts on that voice only while the system still reports the same sound. Play sets up a
 * fade, which Update then carries forward.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"

namespace engine {

AudioSystem* AudioSource::System() const {
    Scene* scene = GetScene();
    return scene ? scene->GetSystem<AudioSystem>() : nullptr;
}

void AudioSource::Play(int sound, float fadeInSeconds) {
    AudioSystem* audio = System();
    if (!audio) return;
    if (!loop) {
        PlayOneShot(sound);
        return;
    }
    loopSound_ = sound;
    // The loop is started at its full level so that level stays reserved in the mix.
    audio->PlayLoop(sound, std::clamp(volume, 0.0f, 1.0f));
    fadeLength_ = std::max(fadeInSeconds, 0.0f);
    fadeTime_ = 0.0f;
    if (fadeLength_ > 0.0f) audio->SetLoopGain(0.0f);
}

void AudioSource::Update() {
    if (fadeLength_ <= 0.0f) return;
    AudioSystem* audio = System();
    // Once another track has taken the loop voice the fade must end, or it would go on setting
    // that track's gain.
    if (!audio || !IsPlaying()) {
        fadeLength_ = 0.0f;
        return;
    }
    fadeTime_ += GetScene()->Time().unscaledDeltaTime;
    // With a volume of 0.8 and a 2 s fade, 0.5 s gives a share of 0.25 and a gain of 0.2.
    const float share = std::min(fadeTime_ / fadeLength_, 1.0f);
    audio->SetLoopGain(volume * share);
    if (share >= 1.0f) fadeLength_ = 0.0f;
}

bool AudioSource::PlayOneShot(int sound, float gain, float pitch, float pan) {
    AudioSystem* audio = System();
    return audio &&
           audio->Play(sound, gain * std::clamp(volume, 0.0f, 1.0f), pitch, pan) == PlayOutcome::Played;
}

bool AudioSource::IsPlaying() const {
    const AudioSystem* audio = System();
    return audio && loopSound_ >= 0 && audio->LoopSound() == loopSound_;
}

void AudioSource::Stop() {
    AudioSystem* audio = System();
    if (audio && IsPlaying()) audio->StopLoop();
    loopSound_ = -1;
    fadeLength_ = 0.0f;
}

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    // A fade left running would overwrite the new level at the next Update.
    fadeLength_ = 0.0f;
    if (AudioSystem* audio = System(); audio && IsPlaying()) audio->SetLoopGain(volume);
}

}  // namespace engine
