#pragma once
#include <cstdint>
#include <random>

namespace engine {

/// Seedable uniform random numbers; one process-wide stream so that a seeded headless run
/// repeats exactly.
class Random {
public:
    /// Restarts the stream from a seed.
    static void Seed(uint64_t seed);
    /// Uniform float in [min, max].
    static float Range(float min, float max);
    /// Uniform integer in [min, max) (an empty range returns min).
    static int Range(int min, int max);
    /// Uniform float in [0, 1].
    static float Value();

private:
    static std::mt19937_64& Engine();
};

}  // namespace engine
