/*
 * Builds prefab documents as JSON and registers them with the object pool, so spawning needs no
 * asset files. Small builders for numbered leaves, labels, stacks and baskets are nested into the
 * larger character and tree documents. InstallAll passes each result through Install, which parses
 * it and stores it by asset name. PlayerWorld calls it once ObjectPool is initialised and before
 * PlayerMgr spawns the player.
 */
#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "engine/assets/PrefabAsset.h"
#include "framework/ObjectPool.h"

/// In-memory templates of the pooled pieces the player and garden code spawns, with exactly
/// the child paths, tags and components those behaviours look up.
namespace GameplayPrefabs {

using nlohmann::json;

// Numbering starts at 0: Leaves("pod", 10) gives pod0 to pod9. A count of 0 gives an empty array,
// not null.
inline json Leaves(const std::string& stem, int n) {
    json out = json::array();
    for (int i = 0; i < n; ++i) out.push_back({{"name", stem + std::to_string(i)}});
    return out;
}

inline json Label(const std::string& name) {
    return {{"name", name}, {"components", json::array({{{"type", "Text"}, {"text", ""}}})}};
}

// Slots are named by bare index, so 6 slots give "0" to "5", each with its own code0 to code11.
inline json Stack(const std::string& name, int slots) {
    json children = json::array();
    for (int i = 0; i < slots; ++i)
        children.push_back({{"name", std::to_string(i)},
                            {"components", json::array({{{"type", "ChocolateEndControl"}}})},
                            {"children", Leaves("code", 12)}});
    return {{"name", name}, {"children", children}};
}

// Serves both as the standalone "woodBacket" template and as a child of the character's BoxSum, so
// a change here reaches both.
inline json Basket() {
    return {{"name", "woodBacket"},
            {"components", json::array({{{"type", "WoodBacketControl"}}})},
            {"children", json::array({{{"name", "cocoa"}, {"children", Leaves("c", 10)}}})}};
}

/// The player character "Player"/"Char".
inline json Char(int slots = 6) {
    // The rig chain down to the axe, innermost last.
    const char* rig[] = {"Hips",          "Spine",    "Spine1",       "Spine2",
                         "RightShoulder", "RightArm", "RightForeArm", "RightHand"};
    json chain = {{"name", "axe"}};
    // Wraps from the inside out: i = 7 puts the axe under RightHand, and i = 0 leaves Hips
    // outermost. The explicit json::array matters, as some compilers take braces around a single
    // json as a plain copy.
    for (int i = 7; i >= 0; --i) chain = {{"name", rig[i]}, {"children", json::array({chain})}};
    return {{"name", "Char"},
            {"tag", "Player"},
            {"layer", 11},
            {"components", json::array({{{"type", "PlayerControl"}}})},
            {"children", json::array({{{"name", "AttrackPos"},
                                       {"tag", "Attrack"},
                                       {"components", json::array({{{"type", "AttrackControl"}}})}},
                                      {{"name", "GuideArrowRoot"}},
                                      {{"name", "Armature"}, {"children", json::array({chain})}},
                                      {{"name", "BoxSum"},
                                       {"children", json::array({Basket(), Stack("ChocolateSum", slots),
                                                                 Stack("ChocolateSum 1", slots)})}}})}};
}

/// A tree base "garden"/"cocoaBase".
inline json CocoaBase() {
    // Two nodes here are called "num", told apart only by their parents: Unlock/num and
    // woodBacket/sign/num.
    return {
        {"name", "cocoaBase"},
        {"components", json::array({{{"type", "cocoaControl"}}})},
        {"children",
         json::array(
             {{{"name", "tree"}, {"tag", "cocoaTree"}, {"children", Leaves("pod", 10)}},
              {{"name", "Unlock"}, {"children", json::array({Label("num")})}},
              {{"name", "woodBacket"},
               {"components", json::array({{{"type", "BoxControl"}}})},
               {"children", json::array({{{"name", "cocoa"}, {"children", Leaves("slot", 10)}},
                                         {{"name", "sign"}, {"children", json::array({Label("num")})}}})}},
              {{"name", "area"}, {"components", json::array({{{"type", "CocoaBaseTrigger"}}})}}})}};
}

/// Puts `doc` into the pool's template cache under `asset`.
inline void Install(const std::string& asset, const json& doc) {
    // A later call with the same asset name replaces the earlier template, so a test can swap one
    // in from BeforePlayer.
    ObjectPool::Instance().GODic[asset] = engine::PrefabAsset::FromJson(doc, "test/" + asset);
}

/// Every template the player, camera and garden spawn.
inline void InstallAll() {
    Install("Char", Char());
    Install("woodBacket", Basket());
    Install("cocoa", {{"name", "cocoa"}});
    Install("money", {{"name", "money"}});
    Install("camPos", {{"name", "camPos"}});
    Install("cocoaBase", CocoaBase());
    // The pool key and the node's name differ here: "garden/0" finds a node called "garden0".
    Install("garden/0", {{"name", "garden0"}});
    Install("garden/1", {{"name", "garden1"}});
}

}  // namespace GameplayPrefabs
