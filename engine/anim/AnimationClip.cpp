/*
 * Turns animation JSON into clips and evaluates them. FromJson drops bad tracks and keys, sorts
 * the rest by time and seals each track it keeps, which lets Sample skip the key search for tracks
 * that never change. Load puts a name cache in front of this and hands out shared read-only clips.
 * WrapTime maps a running time into the clip's length, the range its keys lie in.
 */
#include "engine/anim/AnimationClip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/assets/JsonRead.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

bool ParseProperty(const std::string& s, AnimProperty& out) {
    if (s == "position")
        out = AnimProperty::Position;
    else if (s == "rotation")
        out = AnimProperty::Rotation;
    else if (s == "scale")
        out = AnimProperty::Scale;
    else if (s == "active")
        out = AnimProperty::Active;
    else
        return false;
    return true;
}

// Active becomes 1 or 0 in all three components, and a single scale number is spread likewise: 2
// gives (2, 2, 2). On false, out may be partly written, so the caller must drop it.
bool ParseValue(const nlohmann::json& v, AnimProperty property, glm::vec3& out) {
    if (property == AnimProperty::Active) {
        if (!v.is_boolean()) return false;
        out = glm::vec3(v.get<bool>() ? 1.0f : 0.0f);
        return true;
    }
    if (property == AnimProperty::Scale && v.is_number()) {
        out = glm::vec3(v.get<float>());
        return true;
    }
    if (!v.is_array() || v.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

std::unordered_map<std::string, std::shared_ptr<const AnimationClip>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> cache;
    return cache;
}

}  // namespace

// Times outside the keys hold the first or last value. Needs times in ascending order, with one
// value for each.
glm::vec3 AnimTrack::Sample(float time) const {
    if (constant) return constantValue;
    if (times.empty()) return glm::vec3(0.0f);
    if (time <= times.front()) return values.front();
    if (time >= times.back()) return values.back();
    // Finds the first key later than time; the returns above keep it off both ends. With keys at
    // 0, 1 and 3 and time 2, hi is 2, lo is 1 and f is 0.5. Where two inner keys share a time, the
    // later one applies from that time on.
    const auto it = std::upper_bound(times.begin(), times.end(), time);
    const size_t hi = static_cast<size_t>(it - times.begin());
    const size_t lo = hi - 1;
    // Active is a switch, so it holds the earlier key's value until the next key instead of
    // blending.
    if (property == AnimProperty::Active) return values[lo];
    const float span = times[hi] - times[lo];
    const float f = span > 0.0f ? (time - times[lo]) / span : 1.0f;
    return values[lo] + (values[hi] - values[lo]) * f;
}

// Must run after the last change to the keys, because Sample returns constantValue without looking
// at them again.
void AnimTrack::Seal() {
    constant = false;
    if (values.empty() || values.size() != times.size()) return;
    const glm::vec3 first = values.front();
    if (values.size() > 1) {
        const bool stepped = property == AnimProperty::Active;
        // Blending equal values does not always give them back: infinity minus infinity is NaN,
        // and a negative zero comes out as plain zero. Such tracks stay unsealed so that Sample's
        // results do not change; stepped tracks never blend and are exempt.
        for (int i = 0; i < 3; ++i)
            if (!stepped && (!std::isfinite(first[i]) || (std::signbit(first[i]) && first[i] == 0.0f)))
                return;
        // Compares bits, so zero and negative zero count as different values.
        for (const glm::vec3& v : values)
            if (std::memcmp(&v, &first, sizeof v) != 0) return;
    }
    constant = true;
    constantValue = first;
}

std::shared_ptr<const AnimationClip> AnimationClip::FromJson(const nlohmann::json& json,
                                                             const std::string& name) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->loop = JsonRead::Bool(json, "loop", false);
    float lastTime = 0.0f;
    if (json.contains("tracks") && json["tracks"].is_array()) {
        for (const auto& t : json["tracks"]) {
            AnimTrack track;
            track.path = JsonRead::String(t, "path", "");
            if (!ParseProperty(JsonRead::String(t, "property", ""), track.property)) {
                Log::Warningf("clip {}: track {} has an unknown property, skipped", name, track.path);
                continue;
            }
            const auto keys = t.find("keys");
            if (keys == t.end() || !keys->is_array()) continue;
            for (const auto& k : *keys) {
                glm::vec3 v;
                const auto value = k.find("value");
                if (!k.contains("time") || !k["time"].is_number() || value == k.end() ||
                    !ParseValue(*value, track.property, v)) {
                    Log::Warningf("clip {}: bad key on track {}, skipped", name, track.path);
                    continue;
                }
                track.times.push_back(k["time"].get<float>());
                track.values.push_back(v);
            }
            // A track left without a usable key is dropped, which keeps times.back() below valid.
            if (track.times.empty()) continue;
            // Keys out of order would break the binary search in Sample.
            std::vector<size_t> order(track.times.size());
            // Sorts indices so that times and values move together: times 2, 0, 1 give the order
            // 1, 2, 0. The stable sort keeps keys of equal time in file order.
            for (size_t i = 0; i < order.size(); ++i) order[i] = i;
            std::stable_sort(order.begin(), order.end(),
                             [&](size_t a, size_t b) { return track.times[a] < track.times[b]; });
            AnimTrack sorted{track.path, track.property, {}, {}};
            for (size_t i : order) {
                sorted.times.push_back(track.times[i]);
                sorted.values.push_back(track.values[i]);
            }
            sorted.Seal();
            // Read before the move on the next line empties the track.
            lastTime = std::max(lastTime, sorted.times.back());
            clip->tracks.push_back(std::move(sorted));
        }
    }
    if (json.contains("events") && json["events"].is_array()) {
        for (const auto& e : json["events"]) {
            AnimEvent ev{JsonRead::Float(e, "time", 0.0f), JsonRead::String(e, "function", "")};
            if (ev.function.empty()) continue;
            clip->events.push_back(ev);
            lastTime = std::max(lastTime, ev.time);
        }
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
    // The stated length can only be extended: a length of 1 with a last key or event at 1.5 gives
    // 1.5, so nothing lies past the end.
    clip->length = std::max(JsonRead::Float(json, "length", 0.0f), lastTime);
    return clip;
}

// A failed load is not cached, so the next call for that name tries the file again.
std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto json = Resources::LoadJson("anim/" + name);
    if (!json) {
        Log::Warningf("animation clip anim/{} not found", name);
        return nullptr;
    }
    auto clip = FromJson(*json, name);
    cache[name] = clip;
    return clip;
}

// Clips already handed out live on through their shared pointers; later loads parse the file
// afresh.
void AnimationClip::ClearCache() {
    Cache().clear();
}

// A clip that does not loop stops at its ends. With loop set and a length of 2, time 5 gives 1,
// and exactly 2 gives 0.
float AnimationClip::WrapTime(float time) const {
    if (length <= 0.0f) return 0.0f;
    if (!loop) return std::clamp(time, 0.0f, length);
    const float t = std::fmod(time, length);
    // fmod keeps the sign of time, so for length 2 a time of -0.5 stays -0.5 and is shifted to
    // 1.5.
    return t < 0.0f ? t + length : t;
}

}  // namespace engine
