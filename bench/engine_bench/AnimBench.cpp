/*
 * Times one 60 Hz step of the animation system over a hundred characters. The controller is put
 * together as JSON and parsed once, then handed to an animator on each character, whose child
 * nodes bear the names the tracks' paths look up. The timed loop calls the system itself rather
 * than the scene's step, so other per-frame work is not counted.
 */
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"

namespace {

using nlohmann::json;

// Starts and ends at zero, so a looping clip closes without a jump. Only the first component
// moves, reaching `to` at 0.4.
json Track(const std::string& path, const std::string& property, float to) {
    return {{"path", path},
            {"property", property},
            {"keys",
             {{{"time", 0.0}, {"value", {0, 0, 0}}},
              {{"time", 0.4}, {"value", {to, 0, 0}}},
              {{"time", 1.0}, {"value", {0, 0, 0}}}}}};
}

// A walking character: legs, arms and body keyed on the base layer, arms again on an upper
// layer (carrying) at half weight.
json CharacterController() {
    const json walk = {{"loop", true},
                       {"tracks",
                        {Track("Body", "position", 0.1f), Track("Body/LegL", "rotation", 30.0f),
                         Track("Body/LegR", "rotation", -30.0f), Track("Body/ArmL", "rotation", -20.0f),
                         Track("Body/ArmR", "rotation", 20.0f)}},
                       {"events", {{{"time", 0.5}, {"function", "Footstep"}}}}};
    const json carry = {
        {"loop", true},
        {"tracks", {Track("Body/ArmL", "rotation", -80.0f), Track("Body/ArmR", "rotation", -80.0f)}}};
    return {{"parameters", {{{"name", "movespeed"}, {"type", "float"}, {"default", 1.0}}}},
            {"layers",
             {{{"states", {{{"name", "walk"}, {"clip", walk}, {"speedParameter", "movespeed"}}}}},
              {{"weight", 0.5}, {"states", {{{"name", "carry"}, {"clip", carry}}}}}}}};
}

void BM_AnimatorUpdate(benchmark::State& state) {
    engine::Scene scene;
    const auto controller = engine::AnimatorController::FromJson(CharacterController(), "character");
    for (int i = 0; i < state.range(0); ++i) {
        engine::Node* character = scene.CreateNode("Character");
        engine::Node* body = character->CreateChild("Body");
        for (const char* limb : {"LegL", "LegR", "ArmL", "ArmR"}) body->CreateChild(limb);
        // Gives the walk clip's "Footstep" event a method of that name to reach; its empty body
        // adds next to no work.
        character->AddComponent<engine::Behaviour>()->BindMethod("Footstep", [] {});
        auto* animator = character->AddComponent<engine::Animator>();
        animator->SetController(controller);
        // Speeds run from 1.00 to 1.99 over the hundred characters, so they drift apart instead of
        // sharing one clip time.
        animator->SetFloat("movespeed", 1.0f + 0.01f * static_cast<float>(i));
    }
    auto& system = scene.GetOrAddSystem<engine::AnimationSystem>();
    for (auto _ : state) system.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorUpdate)->Arg(100);

}  // namespace
