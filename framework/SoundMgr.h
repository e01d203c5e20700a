#pragma once
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LifeToken.h"
#include "framework/SingletonBehavior.h"

namespace engine {
class AudioSource;
class AudioSystem;
class Camera;
class StreamMixer;
}  // namespace engine

class MusicScore;

/// The game's sound: effects on "soundGo" (an audio source over the scene's AudioSystem), and
/// the stream under them, music and ambience. Effects are played by name from anywhere with one
/// call, `SoundMgr::Play("coin", position)`: quieter the farther they are from the camera, and
/// panned by where they are on screen. The music ("musicBg" names its place) is one theme per
/// world (MusicScore), crossfaded on a world switch and ducked under big rewards; each area
/// (garden, factory, market) has an ambience bed, crossfaded by where the player stands; the
/// player's steps sound by the ground underfoot. The switches "SOUNDON" (effects, steps and
/// ambience) and "MUSICON" (default on) are saved here. The sounds are made at start-up by
/// SoundMgrBank; with no audio device nothing is made and every call is silently ignored.
class SoundMgr : public SingletonBehavior<SoundMgr> {
public:
    static constexpr const char* SOUNDON = "SOUNDON";
    static constexpr const char* MUSICON = "MUSICON";
    /// Effects closer than this to the camera (world units) play at full level; the player
    /// stands about 14 from it.
    static constexpr float NearDistance = 16.0f;
    /// Effects this far from the camera or farther are not played.
    static constexpr float FarDistance = 70.0f;
    /// Level of the music under the effects (its bus in the stream).
    static constexpr float MusicVolume = 0.42f;
    /// The music rises from silence over this many seconds when it starts.
    static constexpr float MusicFadeSeconds = 1.5f;
    /// One world's theme fades out and the other's in over this many seconds.
    static constexpr float CrossfadeSeconds = 2.5f;
    /// Under a big reward the music falls to this share of its level for DuckSeconds.
    static constexpr float DuckLevel = 0.35f;
    static constexpr float DuckSeconds = 1.2f;
    /// The most the music and the ambience can reach in the mix: what the stream reserves of
    /// the headroom while each plays, the rest is the effects'.
    static constexpr float MusicPeak = 0.26f;
    static constexpr float AmbiencePeak = 0.1f;
    /// An area's bed is heard fully inside the area and fades out over this many world units
    /// beyond its edge.
    static constexpr float AreaFade = 8.0f;
    /// Quick repeats of a rising sound climb one step while less than this apart, seconds.
    static constexpr float RiseWindow = 0.5f;

    SoundMgr();
    ~SoundMgr() override;

    /// Looping music player node (the music's place in the scene; the stream plays it).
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
    /// Tells the ambience where the player stands (called by the player every frame).
    static void SetPlayerPosition(glm::vec3 worldPos);
    /// One footstep of the player at `worldPos`, sounding by the ground there.
    static void Footstep(glm::vec3 worldPos);
    /// How much of each area's bed is heard at `worldPos` (SoundMgrBank::Area order, sum at most 1).
    static std::array<float, 3> AreaWeights(glm::vec3 worldPos);
    /// The effect a footstep at `worldPos` plays: "step_floor" on the factory's and the market's
    /// lots, "step_path" on the paths and the road, "step_grass" elsewhere.
    static const char* StepSound(glm::vec3 worldPos);
    /// Where on screen `worldPos` is, -1 left edge .. 1 right edge (0 without a camera).
    float PanOf(glm::vec3 worldPos) const;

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
    /// The music's level now, per world's theme (0 when silent), before the ducking.
    float MusicLevel(int world) const;
    /// The ambience's share now (the sound switch's fade) times area `area`'s weight.
    float AmbienceLevel(int area) const;
    /// Whether the music is ducked at this moment.
    bool Ducking() const { return duck_ > 0.0f; }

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
        bool ducks = false;
        int step = 0;  // rising sounds: the scale step of the last start
        double lastStart = -1e9;
        int plays = 0;
    };

    void PlayAt(std::string_view name, float gain, float pan);
    void MakeSounds(engine::AudioSystem& audio);
    void UpdateStream(float dt);
    void OnStreamBlock(int64_t from, int64_t to);
    MusicScore* Score(int world);
    engine::AudioSystem* Audio() const;
    float NextJitter();

    bool m_SoundOn = true;
    bool m_MusicOn = true;
    bool ready_ = false;
    std::vector<Effect> effects_;
    engine::StreamMixer* stream_ = nullptr;  // the audio system's, alive as long as the scene
    int sampleRate_ = 44100;
    std::array<std::unique_ptr<MusicScore>, 2> scores_;
    std::array<float, 2> musicFade_{};           // per world's theme, 0..1
    float ambienceFade_ = 0.0f;                  // the sound switch's fade, 0..1
    std::array<float, 3> areaWeights_{};         // where the player stands
    std::array<std::array<int, 2>, 3> beds_{};   // per area, the mixer's left and right loops
    std::array<std::array<int, 3>, 3> spots_{};  // per area and variant, the mixer's clips
    std::array<int64_t, 3> nextSpot_{};          // stream frame of each area's next spot sound
    float duck_ = 0.0f;                          // seconds of ducking left
    glm::mat4 viewProj_{1.0f};
    bool hasView_ = false;
    glm::vec3 player_{0.0f};
    bool hasPlayer_ = false;
    int loudestArea_ = -2;              // the area whose bed leads, as last marked (-1 none)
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
