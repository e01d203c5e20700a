#pragma once
#include <cstdint>

namespace engine {

/// Frame clock of a scene. Game time is scaled and clamped; unscaled time ignores the scale
/// and pauses (window animations run on it).
class GameTime {
public:
    /// Longest frame the game simulates, seconds; a longer stall is cut to this.
    static constexpr float MaxDeltaTime = 0.333f;

    /// Advances the clock by a raw frame duration in seconds.
    void Advance(float rawSeconds);

    float deltaTime = 0.0f;          ///< scaled, clamped frame time of this frame, seconds
    float unscaledDeltaTime = 0.0f;  ///< clamped frame time without the scale, seconds
    double time = 0.0;               ///< scaled game seconds since start
    double unscaledTime = 0.0;       ///< unscaled seconds since start
    float timeScale = 1.0f;          ///< multiplier on game time (0 freezes game time)
    bool paused = false;             ///< focus lost: neither clock advances
    int64_t frameCount = 0;          ///< frames advanced so far
};

}  // namespace engine
