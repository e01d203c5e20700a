// The music as the game mixes it, without the game: each world's theme on its bus of a
// StreamMixer at the game's level and ceiling.
//   music_bench                          the benchmarks (the cost of one block of the stream)
//   music_bench --write DIR SECONDS      also writes DIR/music-world0.wav and music-world1.wav,
//                                        SECONDS of each theme alone (make music-check)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/StreamMixer.h"
#include "engine/audio/WavWriter.h"
#include "framework/MusicScore.h"
#include "framework/SoundMgr.h"

namespace {

constexpr int kRate = 44100;

/// One world's theme on bus 0 of its own mixer, playing from frame 0.
struct ThemeAlone {
    engine::StreamMixer mixer{1, SoundMgr::MusicPeak};
    MusicScore score;
    explicit ThemeAlone(int world) : score(world, kRate, mixer, 0) {
        mixer.SetBusGain(0, SoundMgr::MusicVolume);
        mixer.onBlock = [this](int64_t, int64_t to) { score.Schedule(to); };
        score.Restart(0);
    }
};

bool Write(const std::string& path, int world, double seconds) {
    ThemeAlone theme(world);
    engine::WavWriter wav;
    if (!wav.Open(path, kRate, 2)) return false;
    std::vector<float> block(static_cast<size_t>(engine::StreamMixer::BlockFrames) * 2);
    std::vector<int16_t> pcm(block.size());
    for (double done = 0.0; done < seconds;
         done += static_cast<double>(engine::StreamMixer::BlockFrames) / kRate) {
        theme.mixer.Mix(block.data());
        for (size_t i = 0; i < block.size(); ++i)
            pcm[i] = static_cast<int16_t>(std::lround(std::clamp(block[i], -1.0f, 1.0f) * 32767.0f));
        if (!wav.Append(pcm.data(), engine::StreamMixer::BlockFrames)) return false;
    }
    std::printf("music_bench: %s: world %d, %.0f s, form %.1f s\n", path.c_str(), world + 1, seconds,
                theme.score.FormSeconds());
    return wav.Close();
}

void BM_MusicBlock(benchmark::State& state) {
    ThemeAlone theme(static_cast<int>(state.range(0)));
    std::vector<float> block(static_cast<size_t>(engine::StreamMixer::BlockFrames) * 2);
    for (auto _ : state) {
        theme.mixer.Mix(block.data());
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["notes"] = theme.mixer.ActiveNotes();
}
BENCHMARK(BM_MusicBlock)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MusicCompose(benchmark::State& state) {
    for (auto _ : state) {
        engine::StreamMixer mixer(1, SoundMgr::MusicPeak);
        MusicScore score(static_cast<int>(state.range(0)), kRate, mixer, 0);
        benchmark::DoNotOptimize(&score);
    }
}
BENCHMARK(BM_MusicCompose)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "--write") {
        const std::string dir = argv[2];
        const double seconds = std::atof(argv[3]);
        for (int world = 0; world < 2; ++world)
            if (!Write(dir + "/music-world" + std::to_string(world) + ".wav", world, seconds)) {
                std::fprintf(stderr, "music_bench: cannot write into %s\n", dir.c_str());
                return 1;
            }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
