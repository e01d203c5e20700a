#pragma once
#include <glm/glm.hpp>

/// Arc maths of flying items.
class EMath {
public:
    /// Straight from `start` to `end` on the ground plane (t clamped to 0..1) plus an arc of
    /// 4 * height * t * (1 - t) upwards; the arc uses t unclamped.
    static glm::vec3 Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t);
};
