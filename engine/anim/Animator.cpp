/*
 * Advances an animator's layers by one step and poses the nodes their clips name. SetController
 * sizes the parameter and layer lists to the controller, so one index is valid in both. The next
 * Evaluate runs Bind, which turns track paths into shared bindings, then takes the layers in
 * order: it tries transitions, moves the clip time, collects events and blends samples into the
 * bindings. Node writes and event calls wait until that loop ends, because a handler may replace
 * the controller it reads.
 */
#include "engine/anim/Animator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

CL_REGISTER_COMPONENT(Animator);

namespace {
// A frame covering more passes of a very short looping clip than this fires only this many.
constexpr int kMaxPassesPerStep = 8;

glm::vec3 CurrentValue(const Node& n, AnimProperty p) {
    switch (p) {
        case AnimProperty::Position:
            return n.LocalPosition();
        case AnimProperty::Rotation:
            return n.LocalEulerAngles();
        case AnimProperty::Scale:
            return n.LocalScale();
        case AnimProperty::Active:
            return glm::vec3(n.ActiveSelf() ? 1.0f : 0.0f);
    }
    return glm::vec3(0.0f);
}

const char* TypeWord(AnimParamType t) {
    switch (t) {
        case AnimParamType::Float:
            return "float";
        case AnimParamType::Bool:
            return "bool";
        case AnimParamType::Trigger:
            return "trigger";
    }
    return "?";
}
}  // namespace

void Animator::Load(const nlohmann::json& params) {
    speed = JsonRead::Float(params, "speed", 1.0f);
    const auto it = params.find("controller");
    if (it == params.end()) return;
    if (it->is_string())
        SetController(AnimatorController::Load(it->get<std::string>()));
    else if (it->is_object())
        SetController(AnimatorController::FromJson(*it, GetNode() ? GetNode()->Name() : "inline"));
}

// Rebuilds everything indexed by the controller. Track references point into clips the old
// controller holds, so they must go with it. Clearing `bound_` makes the next Evaluate resolve the
// paths again, and a null controller leaves no parameters or layers.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    params_.clear();
    layers_.clear();
    bindings_.clear();
    trackRefs_.clear();
    stateTracks_.clear();
    stateStart_.clear();
    bound_ = false;
    if (!controller_) return;
    for (const auto& p : controller_->parameters) params_.push_back({p.defaultFloat, p.defaultBool});
    for (const auto& l : controller_->layers) layers_.push_back({l.defaultState, 0.0, l.weight});
}

// Resolves a name to its slot in `params_`, or -1 without a controller, a match or the right type;
// setters then do nothing and getters return 0 or false. The warning key leaves out the type, so a
// second mismatch on the same name stays silent.
int Animator::ParamIndex(const std::string& name, AnimParamType type) const {
    const int i = controller_ ? controller_->FindParameter(name) : -1;
    if (i >= 0 && controller_->parameters[static_cast<size_t>(i)].type == type) return i;
    // Game code sets parameters every frame: say it once, not sixty times a second.
    if (warned_.insert("param:" + name).second)
        Log::Warningf("animator on {}: no {} parameter {}", GetNode() ? GetNode()->Path() : "?",
                      TypeWord(type), name);
    return -1;
}

void Animator::SetFloat(const std::string& name, float value) {
    if (int i = ParamIndex(name, AnimParamType::Float); i >= 0) params_[static_cast<size_t>(i)].f = value;
}
float Animator::GetFloat(const std::string& name) const {
    const int i = ParamIndex(name, AnimParamType::Float);
    return i >= 0 ? params_[static_cast<size_t>(i)].f : 0.0f;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (int i = ParamIndex(name, AnimParamType::Bool); i >= 0) params_[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBool(const std::string& name) const {
    const int i = ParamIndex(name, AnimParamType::Bool);
    return i >= 0 && params_[static_cast<size_t>(i)].b;
}
void Animator::SetTrigger(const std::string& name) {
    if (int i = ParamIndex(name, AnimParamType::Trigger); i >= 0) params_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int i = ParamIndex(name, AnimParamType::Trigger); i >= 0) params_[static_cast<size_t>(i)].b = false;
}
// Ignores the type and logs nothing, so it can probe for an optional parameter.
bool Animator::HasParameter(const std::string& name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= LayerCount()) {
        Log::Warningf("animator on {}: no layer {}", GetNode() ? GetNode()->Path() : "?", layer);
        return;
    }
    layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < LayerCount() ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (layer < 0 || layer >= LayerCount()) {
        Log::Warningf("animator on {}: no layer {} to play {}", GetNode() ? GetNode()->Path() : "?", layer,
                      state);
        return;
    }
    const AnimLayerDef& def = controller_->layers[static_cast<size_t>(layer)];
    LayerState& l = layers_[static_cast<size_t>(layer)];
    for (size_t i = 0; i < def.states.size(); ++i) {
        if (def.states[i].name != state) continue;
        const bool same = l.state == static_cast<int>(i);
        l.state = static_cast<int>(i);
        const float length = def.states[i].clip ? def.states[i].clip->length : 0.0f;
        // Normalized time counts in clip lengths: 0.5 on a 2 s clip gives 1 s.
        if (normalizedTime >= 0.0f)
            l.time = static_cast<double>(normalizedTime) * length;
        else if (!same)
            l.time = 0.0;
        return;
    }
    if (warned_.insert("state:" + state).second)
        Log::Warningf("animator on {}: no state {} on layer {}", GetNode() ? GetNode()->Path() : "?", state,
                      layer);
}

AnimatorStateInfo Animator::GetCurrentState(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= LayerCount()) return info;
    const AnimLayerDef& def = controller_->layers[static_cast<size_t>(layer)];
    const LayerState& l = layers_[static_cast<size_t>(layer)];
    if (def.states.empty()) return info;
    const AnimStateDef& s = def.states[static_cast<size_t>(l.state)];
    info.name = s.name;
    if (s.clip) {
        info.length = s.clip->length;
        info.loop = s.clip->loop;
        // Layer time is not wrapped, so 3 s into a 2 s looping clip reads 1.5. A missing or
        // zero-length clip reads 1, as in TryTransitions.
        info.normalizedTime = s.clip->length > 0.0f ? static_cast<float>(l.time / s.clip->length) : 1.0f;
    } else {
        info.normalizedTime = 1.0f;
    }
    return info;
}

// Resolves paths once per controller so that a step works with indices. A child added later is not
// picked up until SetController clears the bindings.
void Animator::Bind() {
    bound_ = true;
    bindings_.clear();
    trackRefs_.clear();
    stateTracks_.clear();
    stateStart_.clear();
    Node* root = GetNode();
    for (size_t li = 0; li < controller_->layers.size(); ++li) {
        const AnimLayerDef& layer = controller_->layers[li];
        // Index of the layer's first entry in `stateTracks_`. With layers of 3 and 2 states the
        // starts are 0 and 3, so state 1 of layer 1 is entry 4.
        stateStart_.push_back(static_cast<uint32_t>(stateTracks_.size()));
        for (size_t si = 0; si < layer.states.size(); ++si) {
            const uint32_t first = static_cast<uint32_t>(trackRefs_.size());
            const auto& clip = layer.states[si].clip;
            if (clip) {
                for (const AnimTrack& track : clip->tracks) {
                    Node* target = track.path.empty() ? root : root->Find(track.path);
                    if (!target) {
                        if (warned_.insert("path:" + track.path).second)
                            Log::Warningf("animator on {}: clip {} animates missing child {}", root->Path(),
                                          clip->name, track.path);
                        continue;
                    }
                    // Tracks that drive the same property of the same node share one binding,
                    // which lets a higher layer blend over what a lower one wrote.
                    int index = -1;
                    for (size_t b = 0; b < bindings_.size(); ++b)
                        if (bindings_[b].target.Get() == target && bindings_[b].property == track.property)
                            index = static_cast<int>(b);
                    if (index < 0) {
                        const glm::vec3 rest = CurrentValue(*target, track.property);
                        // Stamp 0 marks the binding as not yet written: Evaluate raises `stamp_`
                        // after Bind and before a layer compares it.
                        bindings_.push_back({Handle<Node>(target), track.property, rest, rest, 0});
                        index = static_cast<int>(bindings_.size() - 1);
                    }
                    trackRefs_.push_back({index, &track, track.constant, track.constantValue});
                }
            }
            // Pushed for a state without a clip too, as an empty range; leaving it out would shift
            // the entries of later states.
            stateTracks_.emplace_back(first, static_cast<uint32_t>(trackRefs_.size()));
        }
    }
}

// Takes the first transition in list order whose tests pass. It runs before the clip time moves,
// so exit times are checked against the time the layer already has.
void Animator::TryTransitions(size_t layer) {
    const AnimLayerDef& def = controller_->layers[layer];
    LayerState& l = layers_[layer];
    const AnimStateDef& current = def.states[static_cast<size_t>(l.state)];
    for (const AnimTransitionDef& tr : def.transitions) {
        if (tr.from >= 0 && tr.from != l.state) continue;
        if (tr.from < 0 && tr.to == l.state && !tr.canTransitionToSelf) continue;
        if (tr.hasExitTime) {
            const float length = current.clip ? current.clip->length : 0.0f;
            // Time counts on across loops, so an exit time of 1.5 on a 2 s clip passes from 3 s
            // on. Without a clip length the state counts as finished.
            const double normalized = length > 0.0f ? l.time / length : 1.0;
            if (normalized < tr.exitTime) continue;
        }
        bool pass = true;
        for (const AnimCondition& c : tr.conditions) {
            const Param& p = params_[static_cast<size_t>(c.parameter)];
            switch (c.mode) {
                case AnimConditionMode::Greater:
                    pass = p.f > c.threshold;
                    break;
                case AnimConditionMode::Less:
                    pass = p.f < c.threshold;
                    break;
                case AnimConditionMode::True:
                    pass = p.b;
                    break;
                case AnimConditionMode::False:
                    pass = !p.b;
                    break;
            }
            if (!pass) break;
        }
        if (!pass) continue;
        // Triggers are used up here only once the whole transition passes; one that fails another
        // test leaves them set. Layers run in order, so a trigger tested by several goes to the
        // first that takes it.
        for (const AnimCondition& c : tr.conditions)
            if (controller_->parameters[static_cast<size_t>(c.parameter)].type == AnimParamType::Trigger)
                params_[static_cast<size_t>(c.parameter)].b = false;
        l.state = tr.to;
        // Time past the exit point is dropped. Evaluate then adds this step's time from 0, so in
        // forward playback an event at 0 in the new clip is still collected.
        l.time = 0.0;
        return;  // one transition per layer per step
    }
}

void Animator::CollectEvents(const AnimationClip& clip, double from, double to) {
    if (clip.events.empty() || !(to > from)) return;
    // Half-open [from, to): consecutive steps never fire the same pass twice.
    if (!clip.loop || clip.length <= 0.0f) {
        // Layer time runs on past the end of a clip that does not loop, so an event exactly at the
        // end fires in the step that goes beyond it.
        for (const AnimEvent& e : clip.events)
            if (from <= e.time && e.time < to) pendingEvents_.push_back(&e.function);
        return;
    }
    const double length = clip.length;
    for (const AnimEvent& e : clip.events) {
        // Finds the first pass whose event is not before `from`. With length 2, an event at 0.5
        // and a step from 3.9 to 4.6, k is ceil(1.7) = 2 and the event falls at 4.5, inside the
        // step; the next, at 6.5, ends the loop.
        double k = std::ceil((from - e.time) / length);
        for (int pass = 0; pass < kMaxPassesPerStep; ++pass, k += 1.0) {
            const double at = e.time + k * length;
            if (at >= to) break;
            if (at >= from) pendingEvents_.push_back(&e.function);
        }
    }
}

void Animator::Evaluate(float deltaTime) {
    if (!controller_ || !GetNode()) return;
    if (!bound_) Bind();
    ++stamp_;
    pendingEvents_.clear();
    for (size_t li = 0; li < layers_.size(); ++li) {
        const AnimLayerDef& def = controller_->layers[li];
        if (def.states.empty()) continue;
        LayerState& l = layers_[li];
        TryTransitions(li);
        const AnimStateDef& state = def.states[static_cast<size_t>(l.state)];
        float rate = state.speed * speed;
        // Rates multiply: state speed 2, animator speed 0.5 and a parameter at 3 give 3, so a 0.1
        // s step adds 0.3 s.
        if (state.speedParameter >= 0) rate *= params_[static_cast<size_t>(state.speedParameter)].f;
        const double before = l.time;
        l.time += static_cast<double>(deltaTime) * rate;
        if (l.time < 0.0) l.time = 0.0;  // played backwards it holds at the start
        if (!state.clip) continue;
        // Comes before the weight test, so a layer faded to 0 still keeps time and fires its
        // events.
        CollectEvents(*state.clip, before, l.time);
        if (l.weight <= 0.0f) continue;
        const float t = state.clip->WrapTime(static_cast<float>(l.time));
        const auto [first, end] = stateTracks_[stateStart_[li] + static_cast<size_t>(l.state)];
        for (uint32_t k = first; k < end; ++k) {
            const TrackRef& ref = trackRefs_[k];
            Binding& b = bindings_[static_cast<size_t>(ref.binding)];
            // The first write of a step starts from rest, not from the last pose; otherwise a
            // partial weight would creep towards the sample frame after frame.
            if (b.stamp != stamp_) {
                b.value = b.rest;
                b.stamp = stamp_;
            }
            const glm::vec3 v = ref.constant ? ref.value : ref.track->Sample(t);
            // A sample of 20 at weight 0.25 over a lower layer's 10 gives 12.5. Full weight takes
            // the sample unchanged.
            b.value = l.weight >= 1.0f ? v : b.value + (v - b.value) * l.weight;
        }
    }
    WritePose();
    DispatchEvents();
}

void Animator::WritePose() {
    for (Binding& b : bindings_) {
        // A binding that no layer wrote this step is left alone, not put back to rest, so its node
        // keeps the last pose after a state change.
        if (b.stamp != stamp_) continue;
        Node* n = b.target.Get();
        if (!n) continue;
        switch (b.property) {
            case AnimProperty::Position:
                if (n->LocalPosition() != b.value) n->SetLocalPosition(b.value);
                break;
            case AnimProperty::Rotation:
                n->SetLocalEulerAngles(b.value);
                break;
            case AnimProperty::Scale:
                if (n->LocalScale() != b.value) n->SetLocalScale(b.value);
                break;
            case AnimProperty::Active:
                // Blending can make this a fraction: an inactive key at weight 0.4 over an active
                // rest value gives 0.6, and the node stays on.
                n->SetActive(b.value.x >= 0.5f);
                break;
        }
    }
}

void Animator::DispatchEvents() {
    if (pendingEvents_.empty()) return;
    // A handler may swap the controller; keep the clips holding the names alive meanwhile.
    const auto keep = controller_;
    // The names move to a local list, so a handler that steps this animator again cannot change
    // the list being walked.
    const auto events = std::move(pendingEvents_);
    pendingEvents_.clear();
    Node* node = GetNode();
    for (const std::string* name : events) {
        bool handled = false;
        // Indexed, with the size read afresh, so the walk still holds if a handler adds behaviours
        // to the node.
        for (size_t i = 0; i < node->Behaviours().size(); ++i) {
            Behaviour* b = node->Behaviours()[i].get();
            if (!b->IsDestroying() && b->CallMethod(*name)) handled = true;
        }
        if (!handled && warned_.insert("event:" + *name).second)
            Log::Warningf("animator on {}: no method {} for a clip event", node->Path(), *name);
    }
}

void Animator::OnEnable() {
    if (Scene* s = GetScene()) s->GetOrAddSystem<AnimationSystem>().Add(*this);
}

// Looks the system up without creating it, so disabling does not add one to the scene.
void Animator::OnDisable() {
    if (Scene* s = GetScene())
        if (auto* sys = s->GetSystem<AnimationSystem>()) sys->Remove(*this);
}

}  // namespace engine
