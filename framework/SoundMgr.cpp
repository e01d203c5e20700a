#include "framework/SoundMgr.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/StreamMixer.h"
#include "engine/core/Log.h"
#include "engine/gfx/Camera.h"
#include "engine/ui/UiSystem.h"
#include "framework/LevelMgr.h"
#include "framework/LocalSave.h"
#include "framework/MusicScore.h"
#include "framework/SoundMgrBank.h"

namespace {

/// A missing camera is looked for at most this often (a scene search is not free).
constexpr float kCameraSearchSeconds = 0.5f;
/// Steps of the major scale, in semitones, that a rising sound climbs.
constexpr int kRiseSteps[] = {0, 2, 4, 5, 7, 9, 11, 12};
// Index 7, the octave, where a climbing sound stays.
constexpr int kRiseTop = static_cast<int>(std::size(kRiseSteps)) - 1;

/// The stream's buses: each world's theme, then the ambience.
constexpr int kAmbienceBus = 2;
/// Effects are panned at most this far to a side: one at the screen's edge still reaches both ears.
constexpr float kPanWidth = 0.75f;
/// Portrait screens: the pan is taken from a view of this shape whatever the window's.
constexpr float kViewAspect = 9.0f / 16.0f;

/// A rectangle of the ground, world x and z.
struct GroundBox {
    float x0, x1, z0, z1;
    float Distance(glm::vec3 p) const {
        const float dx = std::max({x0 - p.x, 0.0f, p.x - x1});
        const float dz = std::max({z0 - p.z, 0.0f, p.z - z1});
        return std::sqrt(dx * dx + dz * dz);
    }
    bool Contains(glm::vec3 p) const { return p.x >= x0 && p.x <= x1 && p.z >= z0 && p.z <= z1; }
};

// The map's areas (both worlds share the layout): the garden's fenced trees in the south-west,
// the factory's lot and the market's lot.
constexpr std::array<GroundBox, SoundMgrBank::AreaCount> kAreas{{
    {-30.0f, -8.0f, -45.0f, -22.0f},
    {0.0f, 30.0f, -30.0f, -14.0f},
    {-12.0f, 20.0f, -12.0f, 5.0f},
}};
// The lots have floors; the paths and the road are sand and tarmac; the rest is lawn.
constexpr std::array<GroundBox, 2> kFloors{{{0.0f, 30.0f, -30.0f, -14.0f}, {-12.0f, 20.0f, -12.0f, 5.0f}}};
constexpr std::array<GroundBox, 6> kPaths{{
    {-21.5f, -16.5f, -24.6f, -20.4f},
    {-21.5f, 1.0f, -20.3f, -17.7f},
    {-2.8f, -0.2f, -20.3f, -10.7f},
    {-4.0f, 22.0f, -14.0f, -12.0f},
    {20.0f, 38.0f, -1.6f, 1.6f},
    {-47.5f, 52.5f, 5.5f, 10.0f},
}};

/// Level of each area's bed and of its spot sounds, relative to AmbiencePeak; seconds between
/// spots, at least and at most.
struct AreaSound {
    float bed;
    float spot;
    float gapMin, gapMax;
};
constexpr std::array<AreaSound, SoundMgrBank::AreaCount> kAreaSounds{{
    {0.6f, 0.75f, 0.7f, 2.6f},
    {0.6f, 0.45f, 2.5f, 6.0f},
    {0.6f, 0.5f, 3.0f, 7.0f},
}};

float Approach(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

}  // namespace

SoundMgr::SoundMgr() = default;
SoundMgr::~SoundMgr() = default;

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
    if (!audio || !audio->HasDevice()) return;
    MakeSounds(*audio);
}

void SoundMgr::MakeSounds(engine::AudioSystem& audio) {
    const int rate = audio.SampleRate();
    for (const SoundMgrBank::Effect& e : SoundMgrBank::Effects()) {
        Effect entry;
        entry.name = e.name;
        entry.sound = audio.AddSound(e.make(rate), e.settings, e.name);
        entry.gain = e.gain;
        entry.pitchJitter = e.pitchJitter;
        entry.rises = e.rises;
        entry.ducks = e.ducks;
        effects_.push_back(std::move(entry));
    }
    // The stream starts silent with nothing reserved; UpdateStream raises its ceiling as the
    // music and the ambience come in.
    sampleRate_ = rate;
    engine::StreamMixer& mixer = audio.StartStream(3, 0.0f);
    stream_ = &mixer;
    for (int area = 0; area < SoundMgrBank::AreaCount; ++area) {
        const size_t a = static_cast<size_t>(area);
        // Two different beds, one leaning left and one right: wide, and never in phase.
        beds_[a][0] =
            mixer.AddLoop(mixer.AddClip(SoundMgrBank::Bed(area, 0, rate)), kAmbienceBus, 1.0f, 0.35f);
        beds_[a][1] =
            mixer.AddLoop(mixer.AddClip(SoundMgrBank::Bed(area, 1, rate)), kAmbienceBus, 0.35f, 1.0f);
        for (int v = 0; v < SoundMgrBank::SpotVariants; ++v)
            spots_[a][static_cast<size_t>(v)] = mixer.AddClip(SoundMgrBank::Spot(area, v, rate));
    }
    engine::Handle<SoundMgr> self(this);
    mixer.onBlock = [self](int64_t from, int64_t to) {
        if (SoundMgr* mgr = self.Get()) mgr->OnStreamBlock(from, to);
    };
    ready_ = true;
}

MusicScore* SoundMgr::Score(int world) {
    const size_t w = static_cast<size_t>(std::clamp(world, 0, 1));
    // A theme is composed when first heard: the second world's only once it is played.
    if (!scores_[w] && stream_)
        scores_[w] =
            std::make_unique<MusicScore>(static_cast<int>(w), sampleRate_, *stream_, static_cast<int>(w));
    return scores_[w].get();
}

float SoundMgr::MusicLevel(int world) const {
    return world == 0 || world == 1 ? musicFade_[static_cast<size_t>(world)] * MusicVolume : 0.0f;
}

float SoundMgr::AmbienceLevel(int area) const {
    if (area < 0 || area >= SoundMgrBank::AreaCount) return 0.0f;
    return ambienceFade_ * areaWeights_[static_cast<size_t>(area)];
}

void SoundMgr::UpdateStream(float dt) {
    engine::AudioSystem* audio = Audio();
    engine::StreamMixer* mixer = stream_;
    if (!audio || !mixer || audio->Stream() != mixer) return;
    const int world = std::clamp(LevelMgr::Instance().level(), 0, 1);
    duck_ = std::max(0.0f, duck_ - dt);

    // What should sound; a part only rises once its share of the headroom is free.
    std::array<float, 2> musicTarget{};
    if (m_MusicOn) musicTarget[static_cast<size_t>(world)] = 1.0f;
    const float ambienceTarget = m_SoundOn ? 1.0f : 0.0f;
    auto needs = [&](bool music, bool ambience) {
        return (music ? MusicPeak : 0.0f) + (ambience ? AmbiencePeak : 0.0f);
    };
    const bool musicLive = musicFade_[0] > 0.0f || musicFade_[1] > 0.0f;
    const bool musicWanted = musicTarget[0] > 0.0f || musicTarget[1] > 0.0f;
    const bool ambienceLive = ambienceFade_ > 0.0f;
    bool musicMay = musicLive, ambienceMay = ambienceLive;
    if (audio->SetStreamCeiling(needs(musicLive || musicWanted, ambienceLive || ambienceTarget > 0.0f))) {
        musicMay = ambienceMay = true;
    } else if (audio->SetStreamCeiling(needs(musicLive, ambienceLive || ambienceTarget > 0.0f))) {
        ambienceMay = true;
    }

    for (int w = 0; w < 2; ++w) {
        const size_t i = static_cast<size_t>(w);
        float target = musicMay ? musicTarget[i] : 0.0f;
        // The theme left behind fades out slower than a fresh start fades in.
        const float seconds = target > musicFade_[i] ? MusicFadeSeconds : CrossfadeSeconds;
        musicFade_[i] = Approach(musicFade_[i], target, dt / seconds);
        MusicScore* score = musicFade_[i] > 0.0f ? Score(w) : scores_[i].get();
        if (score && musicFade_[i] > 0.0f && !score->Playing()) score->Restart(mixer->Frame());
        if (score && musicFade_[i] <= 0.0f && score->Playing()) {
            score->Stop();
            mixer->ClearNotes(w);
        }
        // Down fast under a reward, back up gently once it has passed.
        float duck = 1.0f;
        if (duck_ > 0.0f) {
            const float since = DuckSeconds - duck_;
            duck = since < 0.08f ? 1.0f - (1.0f - DuckLevel) * since / 0.08f : DuckLevel;
            if (duck_ < 0.5f) duck = DuckLevel + (1.0f - DuckLevel) * (1.0f - duck_ / 0.5f);
        }
        mixer->SetBusGain(w, musicFade_[i] * MusicVolume * duck);
    }

    ambienceFade_ = Approach(ambienceFade_, ambienceMay ? ambienceTarget : 0.0f, dt / MusicFadeSeconds);
    mixer->SetBusGain(kAmbienceBus, ambienceFade_ * AmbiencePeak);
    areaWeights_ = hasPlayer_ ? AreaWeights(player_) : std::array<float, 3>{};
    // A recording's cue sheet says which bed leads when.
    int loudest = -1;
    for (size_t a = 0; a < areaWeights_.size(); ++a)
        if (areaWeights_[a] > 0.5f) loudest = static_cast<int>(a);
    if (loudest != loudestArea_) {
        static constexpr const char* kNames[] = {"area:garden", "area:factory", "area:market"};
        audio->Mark(loudest < 0 ? "area:none" : kNames[loudest]);
        loudestArea_ = loudest;
    }
    for (size_t a = 0; a < areaWeights_.size(); ++a)
        for (int loop : beds_[a]) mixer->SetLoopGain(loop, areaWeights_[a] * kAreaSounds[a].bed);
}

void SoundMgr::OnStreamBlock(int64_t from, int64_t to) {
    for (auto& score : scores_)
        if (score) score->Schedule(to);
    if (!stream_) return;
    const double rate = static_cast<double>(sampleRate_);
    for (size_t a = 0; a < kAreaSounds.size(); ++a) {
        const AreaSound& as = kAreaSounds[a];
        auto gap = [&] {
            const float u = 0.5f * (NextJitter() + 1.0f);
            return static_cast<int64_t>((as.gapMin + (as.gapMax - as.gapMin) * u) * rate);
        };
        // Away from an area its spots wait: walking in does not set off a burst of them.
        if (areaWeights_[a] < 0.05f || ambienceFade_ <= 0.0f) {
            nextSpot_[a] = std::max(nextSpot_[a], to + gap() / 2);
            continue;
        }
        while (nextSpot_[a] < to) {
            const int variant =
                static_cast<int>(0.5f * (NextJitter() + 1.0f) * SoundMgrBank::SpotVariants * 0.999f);
            float left = 0.0f, right = 0.0f;
            const float level = as.spot * areaWeights_[a] * (0.7f + 0.3f * NextJitter());
            engine::AudioSystem::PanGains(level, 0.8f * NextJitter(), &left, &right);
            stream_->AddNote(spots_[a][static_cast<size_t>(variant)], kAmbienceBus,
                             std::max(nextSpot_[a], from), left, right);
            nextSpot_[a] = std::max(nextSpot_[a], from) + gap();
        }
    }
}

void SoundMgr::OnDestroy() {
    if (live_.Get() == this) live_.Reset();
    if (stream_) stream_->onBlock = nullptr;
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
        cameraSearch_ -= GetScene()->Time().unscaledDeltaTime;
        if (cameraSearch_ <= 0.0f) {
            cameraSearch_ = kCameraSearchSeconds;
            if ((camera = GetScene()->FindComponent<engine::Camera>()))
                camera_ = engine::Handle<engine::Camera>(camera);
        }
    }
    hasListener_ = camera_.Get() != nullptr;
    if (hasListener_) {
        listener_ = camera_.Get()->GetNode()->Position();
        viewProj_ = camera_.Get()->ViewProjection(kViewAspect);
    }
    hasView_ = hasListener_;
    if (!ready_) {
        // An output opened after the start (a browser opens it on the first touch).
        engine::AudioSystem* audio = Audio();
        if (!audio || !audio->HasDevice()) return;
        MakeSounds(*audio);
    }
    UpdateStream(GetScene()->Time().unscaledDeltaTime);
}

float SoundMgr::PanOf(glm::vec3 worldPos) const {
    if (!hasView_) return 0.0f;
    const glm::vec4 clip = viewProj_ * glm::vec4(worldPos, 1.0f);
    // Behind the camera the side flips in clip space; only the side matters there.
    const float x = clip.w > 1e-3f ? clip.x / clip.w : (clip.x >= 0.0f ? 1.0f : -1.0f);
    return std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
}

void SoundMgr::SetPlayerPosition(glm::vec3 worldPos) {
    if (SoundMgr* mgr = live_.Get()) {
        mgr->player_ = worldPos;
        mgr->hasPlayer_ = true;
    }
}

std::array<float, 3> SoundMgr::AreaWeights(glm::vec3 worldPos) {
    std::array<float, 3> w{};
    float sum = 0.0f;
    for (size_t a = 0; a < kAreas.size(); ++a) {
        w[a] = std::clamp(1.0f - kAreas[a].Distance(worldPos) / AreaFade, 0.0f, 1.0f);
        sum += w[a];
    }
    if (sum > 1.0f)
        for (float& v : w) v /= sum;
    return w;
}

const char* SoundMgr::StepSound(glm::vec3 worldPos) {
    for (const GroundBox& b : kFloors)
        if (b.Contains(worldPos)) return "step_floor";
    for (const GroundBox& b : kPaths)
        if (b.Contains(worldPos)) return "step_path";
    return "step_grass";
}

void SoundMgr::Footstep(glm::vec3 worldPos) {
    Play(StepSound(worldPos), worldPos);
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
    mgr->PlayAt(name, gain, kPanWidth * mgr->PanOf(worldPos));
}

void SoundMgr::Play(std::string_view name) {
    SoundMgr* mgr = live_.Get();
    if (mgr && mgr->ready_) mgr->PlayAt(name, 1.0f, 0.0f);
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

void SoundMgr::PlayAt(std::string_view name, float gain, float pan) {
    if (!m_SoundOn || gain <= 0.0f) return;
    engine::AudioSource* source = effectsSource_.Get();
    engine::AudioSystem* audio = Audio();
    if (!source || !audio) return;
    for (Effect& e : effects_) {
        if (e.name != name) continue;
        const double now = audio->Now();
        float pitch = 1.0f + e.pitchJitter * NextJitter();
        int step = 0;
        if (e.rises) {
            step = now - e.lastStart < RiseWindow ? std::min(e.step + 1, kRiseTop) : 0;
            pitch = std::exp2(static_cast<float>(kRiseSteps[step]) / 12.0f);
        }
        if (!source->PlayOneShot(e.sound, gain * e.gain, pitch, pan)) return;
        if (e.ducks) duck_ = DuckSeconds;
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
}
