#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

/// A mono sound held in memory: samples in [-1, 1] at `sampleRate` frames per second.
struct AudioClip {
    int sampleRate = 44100;
    std::vector<float> samples;

    /// Length in seconds.
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
    /// Largest absolute sample.
    float Peak() const {
        float p = 0.0f;
        for (float s : samples) p = std::max(p, std::fabs(s));
        return p;
    }
};

}  // namespace engine
