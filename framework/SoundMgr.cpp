/*
 * Runs the game's sound from start-up to teardown. Awake publishes the live instance and loads the
 * switches, Start builds the audio sources and the sounds, and LateUpdate tracks the listener. The
 * static Play calls reach the instance through live_ and end in PlayAt, which finds the effect by
 * name and picks its pitch. Until ready_ is set, they return without playing.
 */
#include "framework/SoundMgr.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/gfx/Camera.h"
#include "engine/ui/UiSystem.h"
#include "framework/LocalSave.h"
#include "framework/SoundMgrBank.h"

namespace {

/// A missing camera is looked for at most this often (a scene search is not free).
constexpr float kCameraSearchSeconds = 0.5f;
/// Steps of the major scale, in semitones, that a rising sound climbs.
constexpr int kRiseSteps[] = {0, 2, 4, 5, 7, 9, 11, 12};
// Index 7, the octave, where a climbing sound stays.
constexpr int kRiseTop = static_cast<int>(std::size(kRiseSteps)) - 1;

}  // namespace

void SoundMgr::Awake() {
    SingletonBehavior<SoundMgr>::Awake();
    // A duplicate must stop here, or it would take over live_ while being destroyed.
    if (IsDuplicate()) return;
    live_ = engine::Handle<SoundMgr>(this);
    m_SoundOn = LocalSave::GetBool(SOUNDON, true);
    m_MusicOn = LocalSave::GetBool(MUSICON, true);
}

void SoundMgr::Start() {
    if (!musicBg) musicBg = GetNode()->CreateChild("musicBg");
    if (!soundGo) soundGo = GetNode()->CreateChild("soundGo");
    if (engine::Node* n = musicBg.Get()) {
        engine::AudioSource* source = n->AddComponent<engine::AudioSource>();
        source->loop = true;
        source->volume = MusicVolume;
        music_ = engine::Handle<engine::AudioSource>(source);
    }
    if (engine::Node* n = soundGo.Get())
        effectsSource_ = engine::Handle<engine::AudioSource>(n->AddComponent<engine::AudioSource>());
    // Every button of the interface clicks.
    if (engine::UiSystem* ui = GetScene()->GetSystem<engine::UiSystem>())
        clickListener_ = ui->onAnyClick.AddListener([] { SoundMgr::Play("click"); });
    engine::AudioSystem* audio = Audio();
    // Without a device ready_ stays false, though the sources and the click listener already
    // exist.
    if (!audio || !audio->HasDevice()) return;
    // Must come before ApplyMusic, which does nothing until ready_ is set.
    MakeSounds(*audio);
    ApplyMusic();
}

// Renders each effect once at the device's sample rate. It appends to effects_, so a second call
// would duplicate the entries.
void SoundMgr::MakeSounds(engine::AudioSystem& audio) {
    const int rate = audio.SampleRate();
    for (const SoundMgrBank::Effect& e : SoundMgrBank::Effects()) {
        Effect entry;
        entry.name = e.name;
        entry.sound = audio.AddSound(e.make(rate), e.settings);
        entry.gain = e.gain;
        entry.pitchJitter = e.pitchJitter;
        entry.rises = e.rises;
        effects_.push_back(std::move(entry));
    }
    // The loop is never refused or cut: it only reserves its share of the mix.
    musicSound_ = audio.AddSound(SoundMgrBank::Music(rate), engine::SoundSettings{});
    ready_ = true;
}

void SoundMgr::OnDestroy() {
    // A duplicate being destroyed must not clear the handle of the real instance.
    if (live_.Get() == this) live_.Reset();
    if (engine::Scene* scene = GetScene())
        if (engine::UiSystem* ui = scene->GetSystem<engine::UiSystem>())
            ui->onAnyClick.RemoveListener(clickListener_);
}

engine::AudioSystem* SoundMgr::Audio() const {
    engine::Scene* scene = GetScene();
    return scene ? scene->GetSystem<engine::AudioSystem>() : nullptr;
}

void SoundMgr::LateUpdate() {
    // The listener is the camera that draws the scene, found again only when it went away.
    engine::Camera* camera = camera_.Get();
    if (!camera || !camera->IsActiveAndEnabled()) {
        camera_.Reset();
        // Unscaled time keeps the countdown running when game time is slowed or stopped. It starts
        // at 0, so the first search happens at once.
        cameraSearch_ -= GetScene()->Time().unscaledDeltaTime;
        if (cameraSearch_ <= 0.0f) {
            cameraSearch_ = kCameraSearchSeconds;
            if ((camera = GetScene()->FindComponent<engine::Camera>()))
                camera_ = engine::Handle<engine::Camera>(camera);
        }
    }
    // With no camera the old position is kept but not used, and positioned effects play at full
    // level.
    hasListener_ = camera_.Get() != nullptr;
    if (hasListener_) listener_ = camera_.Get()->GetNode()->Position();
}

float SoundMgr::DistanceGain(float distance) {
    if (!(distance < FarDistance)) return 0.0f;  // also NaN
    if (distance <= NearDistance) return 1.0f;
    // Starts at 1 at NearDistance, so there is no jump there. At 32 units it gives 0.5^1.4, about
    // 0.38; just short of FarDistance about 0.13 is left before the cut to 0.
    return std::pow(NearDistance / distance, 1.4f);
}

void SoundMgr::Play(std::string_view name, glm::vec3 worldPos) {
    SoundMgr* mgr = live_.Get();
    if (!mgr || !mgr->ready_) return;
    const float gain = mgr->hasListener_ ? DistanceGain(glm::length(worldPos - mgr->listener_)) : 1.0f;
    mgr->PlayAt(name, gain);
}

void SoundMgr::Play(std::string_view name) {
    SoundMgr* mgr = live_.Get();
    if (mgr && mgr->ready_) mgr->PlayAt(name, 1.0f);
}

// A xorshift generator. Its state must never be 0, which would repeat forever; from the non-zero
// seed it cannot get there.
float SoundMgr::NextJitter() {
    // Our own stream: pitch variety must not shift the game's seeded random numbers.
    jitterState_ ^= jitterState_ << 13;
    jitterState_ ^= jitterState_ >> 17;
    jitterState_ ^= jitterState_ << 5;
    // Maps the state onto -1 to 1: 4294967295 gives 2 - 1 = 1.
    return static_cast<float>(jitterState_) * (2.0f / 4294967295.0f) - 1.0f;
}

void SoundMgr::PlayAt(std::string_view name, float gain) {
    if (!m_SoundOn || gain <= 0.0f) return;
    engine::AudioSource* source = effectsSource_.Get();
    engine::AudioSystem* audio = Audio();
    if (!source || !audio) return;
    for (Effect& e : effects_) {
        if (e.name != name) continue;
        const double now = audio->Now();
        // A jitter of 0.06 gives pitches from 0.94 to 1.06. Rising sounds replace this value
        // below.
        float pitch = 1.0f + e.pitchJitter * NextJitter();
        int step = 0;
        if (e.rises) {
            // Starts at 0, 0.3 and 0.6 seconds take steps 0, 1 and 2. The third is 4 semitones up,
            // a pitch of about 1.26. A gap of RiseWindow or more begins again at 0.
            step = now - e.lastStart < RiseWindow ? std::min(e.step + 1, kRiseTop) : 0;
            pitch = std::exp2(static_cast<float>(kRiseSteps[step]) / 12.0f);
        }
        // When the source does not start the sound, the step, time and count stay as they were, so
        // only started plays climb the scale.
        if (!source->PlayOneShot(e.sound, gain * e.gain, pitch)) return;
        e.step = step;
        e.lastStart = now;
        ++e.plays;
        return;
    }
    // A misspelt name is reported once, not on every play.
    if (std::find(unknown_.begin(), unknown_.end(), name) != unknown_.end()) return;
    unknown_.emplace_back(name);
    engine::Log::Warning("SoundMgr: no sound named " + std::string(name));
}

// Gives 0 for an unknown name too, and for all names while no sounds are made.
int SoundMgr::Plays(std::string_view name) const {
    for (const Effect& e : effects_)
        if (e.name == name) return e.plays;
    return 0;
}

// Switching on needs no further work, since PlayAt checks the flag on each call.
void SoundMgr::SoundOn(bool value) {
    m_SoundOn = value;
    LocalSave::SetBool(SOUNDON, value);
    if (!value)
        if (engine::AudioSystem* audio = Audio()) audio->StopEffects();
}

void SoundMgr::MusicOn(bool value) {
    m_MusicOn = value;
    LocalSave::SetBool(MUSICON, value);
    ApplyMusic();
}

// Brings the music in line with the switch, and can be called repeatedly because music already
// playing is left alone. If the switch changes before the sounds are made, Start applies it later.
void SoundMgr::ApplyMusic() {
    engine::AudioSource* source = music_.Get();
    if (!source || !ready_) return;
    if (!m_MusicOn) {
        source->Stop();
    } else if (!source->IsPlaying()) {
        source->Play(musicSound_, MusicFadeSeconds);
    }
}
