#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <string>

namespace engine {

/// Tolerant readers for asset parameters: a missing or mistyped value gives the fallback.
/// Vectors are arrays [x, y, z]; colours are "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1.
class JsonRead {
public:
    static float Float(const nlohmann::json& j, const char* key, float fallback);
    static int Int(const nlohmann::json& j, const char* key, int fallback);
    static bool Bool(const nlohmann::json& j, const char* key, bool fallback);
    static std::string String(const nlohmann::json& j, const char* key, const std::string& fallback);
    static glm::vec2 Vec2(const nlohmann::json& j, const char* key, glm::vec2 fallback);
    static glm::vec3 Vec3(const nlohmann::json& j, const char* key, glm::vec3 fallback);
    static glm::vec4 Color(const nlohmann::json& j, const char* key, glm::vec4 fallback);
    /// Parses a colour value on its own (see above); false when it is not one.
    static bool ParseColor(const nlohmann::json& value, glm::vec4& out);
};

}  // namespace engine
