#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// What a clip track drives on its target node.
enum class AnimProperty {
    Position,  ///< local position
    Rotation,  ///< local rotation as Euler angles, degrees
    Scale,     ///< local scale
    Active,    ///< activeSelf; stepped, never interpolated
};

/// Keys of one property of one node, sorted by time. Active keys store 1 or 0 in x.
struct AnimTrack {
    std::string path;  ///< descendant path relative to the animator's node; "" is the node itself
    AnimProperty property = AnimProperty::Position;
    std::vector<float> times;       ///< seconds, ascending
    std::vector<glm::vec3> values;  ///< one per time
    /// Set by Seal() when every sample is `constantValue`, bit for bit.
    bool constant = false;
    glm::vec3 constantValue{0.0f};

    /// The value at `time` (seconds): linear between keys, stepped for Active, held outside.
    glm::vec3 Sample(float time) const;
    /// Looks once at the keys (after they are final) for a track that never changes: one key,
    /// or keys all equal bit for bit whose blend gives them back exactly (finite, no -0, which
    /// a blend turns into +0). Sample then answers without searching the keys.
    void Seal();
};

/// A named method called on the animator's node when playback passes `time`.
struct AnimEvent {
    float time = 0.0f;  ///< seconds into the clip
    std::string function;
};

/// Immutable keyframe animation, shared by every animator that plays it.
class AnimationClip {
public:
    std::string name;
    float length = 0.0f;  ///< seconds; at least the last key or event time
    bool loop = false;    ///< wrap at the end, otherwise hold the last pose
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  ///< ascending by time

    /// Builds a clip from its asset JSON; bad tracks and keys are logged and skipped.
    static std::shared_ptr<const AnimationClip> FromJson(const nlohmann::json& json, const std::string& name);
    /// The clip asset "anim/<name>", cached after the first load; null (logged) when missing.
    static std::shared_ptr<const AnimationClip> Load(const std::string& name);
    /// Empties the cache of loaded clips.
    static void ClearCache();

    /// Maps a playback time (seconds, may exceed the length) to a time inside the clip.
    float WrapTime(float time) const;
};

}  // namespace engine
