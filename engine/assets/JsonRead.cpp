/*
 * Reads values out of parsed JSON without throwing on a missing key or a wrong type. The readers
 * that take a key find the member through one shared lookup, and apart from the two-number vector
 * they pass the pointer on to the overload of the same name, where the type is checked. That
 * overload treats null as missing, so pointers from an earlier lookup go through the same checks.
 * Nothing is kept between calls.
 */
#include "engine/assets/JsonRead.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string_view>

namespace engine {
namespace {
// The pointer leads into `j` itself, so it holds only while `j` lives and is not changed.
const nlohmann::json* Member(const nlohmann::json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    // As a view, the key's length is measured once rather than at every comparison.
    auto it = j.find(std::string_view(key));
    return it == j.end() ? nullptr : &*it;
}
}  // namespace

float JsonRead::Float(const nlohmann::json& j, const char* key, float fallback) {
    return Float(Member(j, key), fallback);
}

int JsonRead::Int(const nlohmann::json& j, const char* key, int fallback) {
    return Int(Member(j, key), fallback);
}

bool JsonRead::Bool(const nlohmann::json& j, const char* key, bool fallback) {
    return Bool(Member(j, key), fallback);
}

std::string JsonRead::String(const nlohmann::json& j, const char* key, const std::string& fallback) {
    return String(Member(j, key), fallback);
}

glm::vec2 JsonRead::Vec2(const nlohmann::json& j, const char* key, glm::vec2 fallback) {
    const auto* v = Member(j, key);
    // The types are tested before the conversion because get<float>() throws on a string or an
    // object. Elements after the second are ignored.
    if (!v || !v->is_array() || v->size() < 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
        return fallback;
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

glm::vec3 JsonRead::Vec3(const nlohmann::json& j, const char* key, glm::vec3 fallback) {
    return Vec3(Member(j, key), fallback);
}

float JsonRead::Float(const nlohmann::json* v, float fallback) {
    return v && v->is_number() ? v->get<float>() : fallback;
}

int JsonRead::Int(const nlohmann::json* v, int fallback) {
    // Goes through double so that a number written with a fraction is accepted too; the cast cuts
    // towards zero, 2.9 giving 2 and -2.9 giving -2.
    return v && v->is_number() ? static_cast<int>(v->get<double>()) : fallback;
}

bool JsonRead::Bool(const nlohmann::json* v, bool fallback) {
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

std::string JsonRead::String(const nlohmann::json* v, const std::string& fallback) {
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

glm::vec3 JsonRead::Vec3(const nlohmann::json* v, glm::vec3 fallback) {
    if (!v || !v->is_array() || v->size() < 3) return fallback;
    for (int i = 0; i < 3; ++i)
        if (!(*v)[i].is_number()) return fallback;
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

bool JsonRead::ParseColor(const nlohmann::json& value, glm::vec4& out) {
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        if (s.size() != 7 && s.size() != 9) return false;
        if (s[0] != '#') return false;
        char* end = nullptr;
        const unsigned long bits = std::strtoul(s.c_str() + 1, &end, 16);
        if (*end != '\0') return false;
        const bool hasAlpha = s.size() == 9;
        // Six digits are moved up to make room for an opaque alpha: "#ff8000" gives 0xff8000, then
        // 0xff8000ff, which is split into 255, 128, 0, 255.
        const unsigned long rgba = hasAlpha ? bits : (bits << 8) | 0xffu;
        out = glm::vec4((rgba >> 24) & 0xff, (rgba >> 16) & 0xff, (rgba >> 8) & 0xff, rgba & 0xff) / 255.0f;
        return true;
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Alpha starts at 1 for arrays of three. The local copy leaves `out` untouched when a
        // later element is not a number.
        glm::vec4 c(1.0f);
        for (size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) return false;
            c[static_cast<int>(i)] = value[i].get<float>();
        }
        out = c;
        return true;
    }
    return false;
}

glm::vec4 JsonRead::Color(const nlohmann::json& j, const char* key, glm::vec4 fallback) {
    return Color(Member(j, key), fallback);
}

glm::vec4 JsonRead::Color(const nlohmann::json* v, glm::vec4 fallback) {
    // Not set here: it is read only after ParseColor has returned true and filled it.
    glm::vec4 c;
    return v && ParseColor(*v, c) ? c : fallback;
}

}  // namespace engine
