#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <string_view>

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

    /// The same readers on a value already looked up (null: missing).
    static float Float(const nlohmann::json* value, float fallback);
    static int Int(const nlohmann::json* value, int fallback);
    static bool Bool(const nlohmann::json* value, bool fallback);
    static std::string String(const nlohmann::json* value, const std::string& fallback);
    static glm::vec3 Vec3(const nlohmann::json* value, glm::vec3 fallback);
    static glm::vec4 Color(const nlohmann::json* value, glm::vec4 fallback);

    /// The members of `j` named `keys`, in their order, found in one pass over the object
    /// (null where absent; all null when `j` is not an object): cheaper than a lookup per key
    /// for a component that reads many keys.
    template <size_t N>
    static std::array<const nlohmann::json*, N> Members(const nlohmann::json& j,
                                                        const std::array<std::string_view, N>& keys) {
        std::array<const nlohmann::json*, N> found{};
        if (!j.is_object()) return found;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            for (size_t i = 0; i < N; ++i) {
                if (key == keys[i]) {
                    found[i] = &*it;
                    break;
                }
            }
        }
        return found;
    }
};

}  // namespace engine
