#pragma once
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include <limits>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"

namespace engine {

class Node;

/// Where a layer's current state is.
struct AnimatorStateInfo {
    std::string name;             ///< state name; empty when the layer has no state
    float normalizedTime = 0.0f;  ///< elapsed time / clip length; counts loops (1.5 = halfway, second pass)
    float length = 0.0f;          ///< clip length in seconds
    bool loop = false;
    bool IsName(const std::string& state) const { return name == state; }
};

/// Plays an animator controller on its node: parameters drive transitions between states, each
/// state plays a clip that poses named descendants, layers override lower ones by their weight,
/// and clip events call bound methods on this node's behaviours. Stepped by the scene's
/// AnimationSystem after the timers of a frame.
///
/// Transitions switch states at once; the cross-fade duration of an asset is not blended.
/// Only properties that some playing clip keys are written; everything else is left to tweens
/// and game code. Rotations are keyed and blended as Euler angles in degrees.
class Animator : public Behaviour {
public:
    /// Playback speed of every layer; 0 freezes the animation where it is (poses still apply).
    float speed = 1.0f;

    /// Prefab parameters: "controller" (asset name under "anim/" or an inline controller
    /// object), "speed".
    void Load(const nlohmann::json& params);
    /// Switches to a controller: parameters and layers restart from its defaults and the
    /// animated paths are resolved again on the next step.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller_.get(); }

    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    /// Sets a trigger; it stays set until a transition that tests it fires.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    /// Whether the controller declares a parameter of that name.
    bool HasParameter(const std::string& name) const;

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    /// Weight of a layer in 0..1: 1 replaces what lower layers pose, 0 leaves it alone.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    /// Jumps a layer to a state at a normalized time (0 start, 1 end). A negative time keeps
    /// the current time when the state is already playing and starts from 0 otherwise. No
    /// events fire for the jump; the pose applies at the next step.
    void Play(const std::string& state, int layer = 0,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    /// The current state of a layer (empty info for a layer that does not exist).
    AnimatorStateInfo GetCurrentState(int layer) const;

    /// Advances by `deltaTime` seconds: transitions, clip time, events, pose.
    void Evaluate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct Binding {
        Handle<Node> target;
        AnimProperty property;
        glm::vec3 rest;   ///< the value before any clip wrote it; base for partial layers
        glm::vec3 value;  ///< this step's blended value
        uint32_t stamp;   ///< step in which a layer wrote it
    };
    struct Param {
        float f = 0.0f;
        bool b = false;
    };
    struct LayerState {
        int state = 0;
        double time = 0.0;  ///< seconds since the state was entered, scaled by its speed
        float weight = 1.0f;
    };

    int ParamIndex(const std::string& name, AnimParamType type) const;
    void Bind();
    void TryTransitions(size_t layer);
    void CollectEvents(const AnimationClip& clip, double from, double to);
    void WritePose();
    void DispatchEvents();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Param> params_;
    std::vector<LayerState> layers_;
    std::vector<Binding> bindings_;
    /// One clip track that a state poses, resolved to its binding (tracks whose path was not
    /// found have none); a constant track carries its value so a step need not read the track.
    struct TrackRef {
        int binding;
        const AnimTrack* track;
        bool constant;
        glm::vec3 value;
    };
    /// Every state's track references back to back, in track order, and for each layer's
    /// state (stateStart_[layer] + state) the range [first, second) of its references.
    std::vector<TrackRef> trackRefs_;
    std::vector<std::pair<uint32_t, uint32_t>> stateTracks_;
    std::vector<uint32_t> stateStart_;
    std::vector<const std::string*> pendingEvents_;
    mutable std::unordered_set<std::string> warned_;
    uint32_t stamp_ = 0;
    bool bound_ = false;
    int systemSlot_ = -1;
};

}  // namespace engine
