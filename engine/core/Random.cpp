/*
 * Draws floats and integers from one shared Mersenne Twister, so each draw shifts what later
 * callers get.
 */
#include "engine/core/Random.h"

namespace engine {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(0x5eedc0c0aULL);
    return engine;
}

void Random::Seed(uint64_t seed) {
    Engine().seed(seed);
}

float Random::Range(float min, float max) {
    // Negated so that NaN bounds also return min; no draw is consumed.
    if (!(max > min)) return min;
    // Built from raw bits so the sequence is identical across standard libraries.
    const double unit = static_cast<double>(Engine()() >> 11) * (1.0 / 9007199254740992.0);
    return static_cast<float>(min + (max - min) * unit);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first because max - min can overflow int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Range(-2, 3) has span 5, so remainders 0..4 give -2..2.
    return static_cast<int>(min + static_cast<int64_t>(Engine()() % span));
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

}  // namespace engine
