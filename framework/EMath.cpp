/*
 * Computes points on a flight arc; with height 2, t = 0.5 adds 4 * 2 * 0.25 = 2, the peak.
 */
#include "framework/EMath.h"

#include <algorithm>

glm::vec3 EMath::Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t) {
    const float c = std::clamp(t, 0.0f, 1.0f);
    return {start.x + (end.x - start.x) * c, start.y + (end.y - start.y) * c + 4.0f * height * t * (1.0f - t),
            start.z + (end.z - start.z) * c};
}
