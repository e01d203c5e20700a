#pragma once
#include <string>

#include "engine/core/Node.h"

namespace engine {
class Animator;
}

/// Sets animation parameters on the animation controller of a scene object. Calls on a node
/// without a controller do nothing, so code keeps running on assets that have none.
class AnimatorParams {
public:
    /// The node carrying the animation controller: `root` itself or its first descendant with
    /// one; null when there is none.
    static engine::Node* Find(engine::Node* root);
    static void SetFloat(engine::Node* animatorNode, const std::string& name, float value);
    static void SetBool(engine::Node* animatorNode, const std::string& name, bool value);
    static void SetTrigger(engine::Node* animatorNode, const std::string& name);
};
