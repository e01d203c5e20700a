// The main thread's share of the game's sound in one frame: the audio clock, the listener
// following the camera, the effects a busy frame asks for (coins ticking in, a chop, a pod, a
// stack tap, footsteps; most of the coins turned away by their cooldown), and the stream the
// game mixes itself: the music playing and the player between the factory and the market, so
// that two ambience beds and their spot sounds are heard. On a real device the effects' mixing
// runs on the audio library's own thread; BM_AudioOfflineMix measures that mixing, which only
// offline recording (--audio-out) does on the main thread.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameManifest.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/store/MemoryStore.h"
#include "framework/GameContext.h"
#include "framework/LocalSave.h"
#include "framework/ManagerManifest.h"
#include "framework/SoundMgr.h"

namespace {

constexpr float FrameSeconds = 1.0f / 60.0f;

/// A scene holding only the sound: a camera, SoundMgr and a loopback device.
class SoundScene {
public:
    SoundScene() {
        engine::Log::SetLevel("warn");
        GameManifest::Install();
        game_ = ManagerManifest::Build();
        LocalSave::SetStore(&store_);
        scene_.MakeCurrent();
        audio_ = &scene_.GetOrAddSystem<engine::AudioSystem>();
        std::string problem;
        ok_ = audio_->OpenLoopback(44100, &problem);
        scene_.CreateNode("Main Camera")->AddComponent<engine::Camera>();
        scene_.CreateNode("Launch")->AddComponent<SoundMgr>();
        SoundMgr::SetPlayerPosition(glm::vec3(10.0f, 0.0f, -13.0f));
        std::vector<float> mix(735 * engine::AudioDevice::Channels);
        for (int i = 0; i < 120; ++i) {  // sounds made, music and ambience faded in
            scene_.Step(FrameSeconds);
            audio_->Device()->Render(mix.data(), 735);
        }
    }
    ~SoundScene() { LocalSave::SetStore(nullptr); }

    bool Ok() const { return ok_; }
    engine::Scene& Scene() { return scene_; }
    engine::AudioDevice& Device() { return *audio_->Device(); }

    /// One busy frame of play: the effects it asks for, then the frame itself.
    void Frame() {
        BusyFrame(frame_++);
        scene_.Step(FrameSeconds);
    }

private:
    /// What a busy frame of play asks of the sound.
    void BusyFrame(int frame) {
        const glm::vec3 pad(-19.0f, 0.0f, -26.0f);
        for (int i = 0; i < 3; ++i) SoundMgr::Play("coin", pad);
        if (frame % 30 == 0) SoundMgr::Play("chop", pad);
        if (frame % 10 == 0) SoundMgr::Play("pod", pad);
        if (frame % 20 == 5) SoundMgr::Play("stack", pad);
        if (frame % 21 == 0) SoundMgr::Footstep(glm::vec3(10.0f, 0.0f, -13.0f));
    }

    engine::MemoryStore store_;
    std::unique_ptr<GameContext> game_;  // outlives the scene
    engine::Scene scene_;
    engine::AudioSystem* audio_ = nullptr;
    bool ok_ = false;
    int frame_ = 0;
};

void BM_AudioFrame(benchmark::State& state) {
    SoundScene sound;
    if (!sound.Ok()) {
        state.SkipWithError("no loopback audio device");
        return;
    }
    std::vector<float> mix(735 * engine::AudioDevice::Channels);
    for (auto _ : state) {
        sound.Frame();
        // The mix is the audio thread's work on a device: kept out of the measure, but done, so
        // voices end as they would.
        state.PauseTiming();
        sound.Device().Render(mix.data(), 735);
        state.ResumeTiming();
    }
    auto* mgr = SoundMgr::Instance();
    state.counters["music"] = mgr ? mgr->MusicLevel(0) : 0.0f;
    state.counters["ambience"] = mgr ? mgr->AmbienceLevel(1) + mgr->AmbienceLevel(2) : 0.0f;
}
BENCHMARK(BM_AudioFrame)->Unit(benchmark::kMicrosecond);

void BM_AudioOfflineMix(benchmark::State& state) {
    SoundScene sound;
    if (!sound.Ok()) {
        state.SkipWithError("no loopback audio device");
        return;
    }
    std::vector<float> mix(735 * engine::AudioDevice::Channels);
    for (auto _ : state) {
        state.PauseTiming();
        sound.Frame();
        state.ResumeTiming();
        sound.Device().Render(mix.data(), 735);  // one frame's worth of samples at 44.1 kHz
    }
}
BENCHMARK(BM_AudioOfflineMix)->Unit(benchmark::kMicrosecond);

}  // namespace
