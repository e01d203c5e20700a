#pragma once
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

/// Kind of an animator parameter.
enum class AnimParamType { Float, Bool, Trigger };

/// A declared parameter with its starting value.
struct AnimParamDef {
    std::string name;
    AnimParamType type = AnimParamType::Float;
    float defaultFloat = 0.0f;
    bool defaultBool = false;
};

/// How a transition condition tests its parameter.
enum class AnimConditionMode {
    Greater,  ///< float > threshold
    Less,     ///< float < threshold
    True,     ///< bool set, or trigger set (the trigger is consumed when the transition fires)
    False,    ///< bool clear
};

struct AnimCondition {
    int parameter = -1;  ///< index into the controller's parameters
    AnimConditionMode mode = AnimConditionMode::True;
    float threshold = 0.0f;
};

/// A state plays one clip (or none) at a speed, optionally multiplied by a float parameter.
struct AnimStateDef {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  ///< null: an empty state that poses nothing
    float speed = 1.0f;
    int speedParameter = -1;  ///< float parameter multiplying the speed, or -1
};

struct AnimTransitionDef {
    int from = -1;  ///< source state index; -1 = any state
    int to = 0;
    std::vector<AnimCondition> conditions;  ///< all must hold
    bool hasExitTime = false;
    float exitTime = 1.0f;             ///< normalized time of the source state from which it may fire
    float duration = 0.0f;             ///< cross-fade seconds; states switch at once (kept for the asset)
    bool canTransitionToSelf = false;  ///< for any-state transitions into the current state
};

struct AnimLayerDef {
    std::string name;
    float weight = 1.0f;  ///< starting weight
    int defaultState = 0;
    std::vector<AnimStateDef> states;
    std::vector<AnimTransitionDef> transitions;  ///< tried in order, any-state ones first
};

/// Immutable state machine description shared by every animator that uses it.
class AnimatorController {
public:
    std::string name;
    std::vector<AnimParamDef> parameters;
    std::vector<AnimLayerDef> layers;

    /// Builds a controller from JSON; clips are inline objects or names of "anim/<name>" assets.
    /// Unknown states, parameters and clips are logged and skipped.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& json,
                                                              const std::string& name);
    /// The controller asset "anim/<name>", cached after the first load; null (logged) when missing.
    static std::shared_ptr<const AnimatorController> Load(const std::string& name);
    /// Empties the cache of loaded controllers.
    static void ClearCache();

    /// Index of a parameter by name, or -1.
    int FindParameter(const std::string& parameter) const;
};

}  // namespace engine
