/*
 * Turns controller JSON into the parameters, layers, states and transitions that Animator plays,
 * and caches the results loaded by name. Parsing resolves names to indices as it goes, so the
 * order matters: parameters come first, then each layer's states, then its transitions, which
 * refer to both. An entry that cannot be used is skipped or given a fallback, so one mistake does
 * not cost the whole controller.
 */
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_map>

#include "engine/assets/JsonRead.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A function-local static is built on first use, so a load during static initialization still
// finds a constructed map.
std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}

// Returns -1 for an unknown name. Transitions also use -1 as the any-state source, so callers must
// tell the two apart.
int FindState(const AnimLayerDef& layer, const std::string& state) {
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == state) return static_cast<int>(i);
    return -1;
}

// Matches exact lower-case words and leaves `out` untouched when it returns false.
bool ParseMode(const std::string& s, AnimConditionMode& out) {
    if (s == "greater")
        out = AnimConditionMode::Greater;
    else if (s == "less")
        out = AnimConditionMode::Less;
    else if (s == "true")
        out = AnimConditionMode::True;
    else if (s == "false")
        out = AnimConditionMode::False;
    else
        return false;
    return true;
}

// The order of accepted parameters fixes the indices that conditions, speed parameters and
// Animator's values share. Triggers start unset; a "default" given for one is not read.
void ParseParameters(const nlohmann::json& json, AnimatorController& c) {
    if (!json.contains("parameters") || !json["parameters"].is_array()) return;
    for (const auto& p : json["parameters"]) {
        AnimParamDef def;
        def.name = JsonRead::String(p, "name", "");
        const std::string type = JsonRead::String(p, "type", "float");
        if (def.name.empty()) continue;
        if (type == "float") {
            def.type = AnimParamType::Float;
            def.defaultFloat = JsonRead::Float(p, "default", 0.0f);
        } else if (type == "bool") {
            def.type = AnimParamType::Bool;
            def.defaultBool = JsonRead::Bool(p, "default", false);
        } else if (type == "trigger") {
            def.type = AnimParamType::Trigger;
        } else {
            Log::Warningf("controller {}: parameter {} has unknown type {}, skipped", c.name, def.name, type);
            continue;
        }
        // The first declaration wins, which keeps names unique and FindParameter unambiguous.
        if (c.FindParameter(def.name) >= 0) {
            Log::Warningf("controller {}: parameter {} declared twice, second skipped", c.name, def.name);
            continue;
        }
        c.parameters.push_back(def);
    }
}

// Skipped states take no index, so later ones move up; transitions therefore look states up by
// name instead of by their position in the JSON.
void ParseStates(const nlohmann::json& l, const AnimatorController& c, AnimLayerDef& layer) {
    if (!l.contains("states") || !l["states"].is_array()) return;
    for (const auto& s : l["states"]) {
        AnimStateDef state;
        state.name = JsonRead::String(s, "name", "");
        if (state.name.empty() || FindState(layer, state.name) >= 0) {
            Log::Warningf("controller {}: state without a unique name skipped", c.name);
            continue;
        }
        state.speed = JsonRead::Float(s, "speed", 1.0f);
        const std::string speedParam = JsonRead::String(s, "speedParameter", "");
        if (!speedParam.empty()) {
            state.speedParameter = c.FindParameter(speedParam);
            if (state.speedParameter < 0 || c.parameters[state.speedParameter].type != AnimParamType::Float) {
                Log::Warningf("controller {}: state {} speed parameter {} is not a float parameter", c.name,
                              state.name, speedParam);
                // The state is kept and plays at its plain speed, since Evaluate applies a speed
                // parameter only for an index of 0 or more.
                state.speedParameter = -1;
            }
        }
        // Accepts an asset name or an inline clip. Otherwise the state has no clip: it poses
        // nothing and counts as finished for exit times.
        if (auto clip = s.find("clip"); clip != s.end()) {
            if (clip->is_string())
                state.clip = AnimationClip::Load(clip->get<std::string>());
            else if (clip->is_object())
                state.clip = AnimationClip::FromJson(*clip, c.name + "/" + state.name);
        }
        layer.states.push_back(std::move(state));
    }
}

void ParseTransitions(const nlohmann::json& l, const AnimatorController& c, AnimLayerDef& layer) {
    if (!l.contains("transitions") || !l["transitions"].is_array()) return;
    for (const auto& t : l["transitions"]) {
        AnimTransitionDef tr;
        const std::string from = JsonRead::String(t, "from", "any");
        const std::string to = JsonRead::String(t, "to", "");
        tr.from = from == "any" ? -1 : FindState(layer, from);
        tr.to = FindState(layer, to);
        // An unknown source also comes back as -1, and without this test a misspelt name would
        // become a transition from any state.
        if ((from != "any" && tr.from < 0) || tr.to < 0) {
            Log::Warningf("controller {}: transition {} -> {} names an unknown state, skipped", c.name, from,
                          to);
            continue;
        }
        bool ok = true;
        if (t.contains("conditions") && t["conditions"].is_array()) {
            for (const auto& cj : t["conditions"]) {
                AnimCondition cond;
                const std::string param = JsonRead::String(cj, "parameter", "");
                cond.parameter = c.FindParameter(param);
                if (cond.parameter < 0 || !ParseMode(JsonRead::String(cj, "mode", "true"), cond.mode)) {
                    Log::Warningf("controller {}: transition {} -> {} has a bad condition on {}, skipped",
                                  c.name, from, to, param);
                    // One bad condition drops the whole transition; keeping it with fewer tests
                    // would let it fire too easily.
                    ok = false;
                    break;
                }
                cond.threshold = JsonRead::Float(cj, "threshold", 0.0f);
                tr.conditions.push_back(cond);
            }
        }
        if (!ok) continue;
        if (t.contains("exitTime") && t["exitTime"].is_number()) {
            tr.hasExitTime = true;
            tr.exitTime = t["exitTime"].get<float>();
        }
        // Without either test the transition would fire every frame.
        if (tr.conditions.empty() && !tr.hasExitTime) {
            // Waits for one full pass of the clip. A state without a clip already counts as 1, so
            // it leaves on its next step.
            tr.hasExitTime = true;
            tr.exitTime = 1.0f;
        }
        tr.duration = JsonRead::Float(t, "duration", 0.0f);
        tr.canTransitionToSelf = JsonRead::Bool(t, "canTransitionToSelf", false);
        // The sort below keeps file order within each group, and Animator takes the first that
        // passes: A to B, any to C, A to D becomes any to C, A to B, A to D.
        layer.transitions.push_back(std::move(tr));
    }
    // Any-state transitions take precedence over the current state's own.
    std::stable_partition(layer.transitions.begin(), layer.transitions.end(),
                          [](const AnimTransitionDef& tr) { return tr.from < 0; });
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& json,
                                                                       const std::string& name) {
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    ParseParameters(json, *c);
    if (json.contains("layers") && json["layers"].is_array()) {
        for (const auto& l : json["layers"]) {
            AnimLayerDef layer;
            layer.name = JsonRead::String(l, "name", "Layer " + std::to_string(c->layers.size()));
            layer.weight = JsonRead::Float(l, "weight", 1.0f);
            ParseStates(l, *c, layer);
            ParseTransitions(l, *c, layer);
            const std::string def = JsonRead::String(l, "defaultState", "");
            // With no name given the first state is the default. Index 0 is also stored for a
            // layer without states, which Evaluate skips before using it.
            layer.defaultState = def.empty() ? 0 : FindState(layer, def);
            if (layer.defaultState < 0) {
                Log::Warningf("controller {}: default state {} not found, first state used", name, def);
                layer.defaultState = 0;
            }
            // Layers are added even when empty, so the layer numbers given to Play and
            // SetLayerWeight match the JSON array.
            c->layers.push_back(std::move(layer));
        }
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto json = Resources::LoadJson("anim/" + name);
    // A failed load is not cached, so a later call tries again and logs again.
    if (!json) {
        Log::Warningf("animation controller anim/{} not found", name);
        return nullptr;
    }
    auto c = FromJson(*json, name);
    cache[name] = c;
    return c;
}

// Animators hold their own shared pointer and keep playing the controller they have; the next Load
// of a name builds a new one.
void AnimatorController::ClearCache() {
    Cache().clear();
}

// A linear search by exact name. Animator runs it on each set or get by name, so the cost grows
// with the parameter count.
int AnimatorController::FindParameter(const std::string& parameter) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
