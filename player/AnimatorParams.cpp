/*
 * Forwards animation parameters to the engine's animator when its header is present at compile
 * time; otherwise the same functions are built as stubs, so callers compile either way.
 */
#include "player/AnimatorParams.h"

#if __has_include("engine/anim/Animator.h")
#include "engine/anim/Animator.h"
#define COCOA_HAS_ANIMATOR 1
#endif

#ifdef COCOA_HAS_ANIMATOR

engine::Node* AnimatorParams::Find(engine::Node* root) {
    if (!root) return nullptr;
    engine::Animator* a = root->GetComponentInChildren<engine::Animator>(true);
    return a ? a->GetNode() : nullptr;
}

// Like the other setters, looks only on the given node and not below it, so pass the node Find
// returned, not the model's root.
void AnimatorParams::SetFloat(engine::Node* animatorNode, const std::string& name, float value) {
    if (auto* a = animatorNode ? animatorNode->GetComponent<engine::Animator>() : nullptr)
        a->SetFloat(name, value);
}

void AnimatorParams::SetBool(engine::Node* animatorNode, const std::string& name, bool value) {
    if (auto* a = animatorNode ? animatorNode->GetComponent<engine::Animator>() : nullptr)
        a->SetBool(name, value);
}

void AnimatorParams::SetTrigger(engine::Node* animatorNode, const std::string& name) {
    if (auto* a = animatorNode ? animatorNode->GetComponent<engine::Animator>() : nullptr)
        a->SetTrigger(name);
}

#else

engine::Node* AnimatorParams::Find(engine::Node* root) {
    (void)root;
    // Same answer as for a hierarchy without an animator, so callers need no separate case.
    return nullptr;
}

void AnimatorParams::SetFloat(engine::Node*, const std::string&, float) {}
void AnimatorParams::SetBool(engine::Node*, const std::string&, bool) {}
void AnimatorParams::SetTrigger(engine::Node*, const std::string&) {}

#endif
