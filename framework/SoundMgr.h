#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LifeToken.h"
#include "framework/SingletonBehavior.h"

namespace engine {
class AudioSource;
class AudioSystem;
class Camera;
}  // namespace engine

/// The game's sound: the looping music on the child "musicBg" and the effects on "soundGo",
/// both audio sources over the scene's AudioSystem. Effects are played by name from anywhere
/// with one call, `SoundMgr::Play("coin", position)`; their sounds are made at start-up by
/// SoundMgrBank. The player's switches "SOUNDON" and "MUSICON" (default on) are saved here.
/// With no audio device nothing is made and every call is silently ignored.
class SoundMgr : public SingletonBehavior<SoundMgr> {
public:
    static constexpr const char* SOUNDON = "SOUNDON";
    static constexpr const char* MUSICON = "MUSICON";
    /// Effects closer than this to the camera (world units) play at full level; the player
    /// stands about 14 from it.
    static constexpr float NearDistance = 16.0f;
    /// Effects this far from the camera or farther are not played.
    static constexpr float FarDistance = 70.0f;
    /// Level of the music under the effects.
    static constexpr float MusicVolume = 0.35f;
    /// The music rises from silence over this many seconds when it starts.
    static constexpr float MusicFadeSeconds = 1.5f;
    /// Quick repeats of a rising sound climb one step while less than this apart, seconds.
    static constexpr float RiseWindow = 0.5f;

    /// Looping music player node.
    engine::Handle<engine::Node> musicBg;
    /// Sound-effect player node.
    engine::Handle<engine::Node> soundGo;

    /// Plays effect `name` heard from world point `worldPos`: quieter the farther it is from the
    /// camera. Unknown names, sound off and no device are silent.
    static void Play(std::string_view name, glm::vec3 worldPos);
    /// Plays effect `name` at its full level (interface sounds).
    static void Play(std::string_view name);
    /// Level of an effect `distance` world units from the camera: 1 up to NearDistance, then
    /// falling off, 0 from FarDistance on.
    static float DistanceGain(float distance);

    bool SoundOn() const { return m_SoundOn; }
    /// Switches the effects on or off and saves it; off silences the effects playing now.
    void SoundOn(bool value);
    bool MusicOn() const { return m_MusicOn; }
    /// Switches the music on or off and saves it.
    void MusicOn(bool value);
    /// Effects of this name started so far (what the player actually heard).
    int Plays(std::string_view name) const;
    /// Whether the sounds were made (a device is open).
    bool Ready() const { return ready_; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Effect {
        std::string name;
        int sound = -1;
        float gain = 1.0f;
        float pitchJitter = 0.0f;
        bool rises = false;
        int step = 0;  // rising sounds: the scale step of the last start
        double lastStart = -1e9;
        int plays = 0;
    };

    void PlayAt(std::string_view name, float gain);
    void MakeSounds(engine::AudioSystem& audio);
    void ApplyMusic();
    engine::AudioSystem* Audio() const;
    float NextJitter();

    bool m_SoundOn = true;
    bool m_MusicOn = true;
    bool ready_ = false;
    int musicSound_ = -1;
    std::vector<Effect> effects_;
    std::vector<std::string> unknown_;  // names asked for that do not exist, each logged once
    engine::Handle<engine::AudioSource> music_;
    engine::Handle<engine::AudioSource> effectsSource_;
    engine::Handle<engine::Camera> camera_;
    glm::vec3 listener_{0.0f};
    bool hasListener_ = false;
    float cameraSearch_ = 0.0f;  // seconds until a missing camera is looked for again
    uint32_t jitterState_ = 0x9e3779b9u;
    int clickListener_ = 0;

    static inline engine::Handle<SoundMgr> live_;
};
