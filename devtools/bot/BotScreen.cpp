/*
 * Answers the bot's questions by finding nodes by path in the live scene and reading their state
 * or labels. It caches nothing, so an answer holds only for the moment of the call. World tells
 * which row of counters is on show, CounterRow turns that into a path, and Gold, Carried and
 * ChocolateCarried read through it, so they follow a world switch unaided.
 */
#include "devtools/bot/BotScreen.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "devtools/SceneReading.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace devtools {
namespace {

/// The interface roots a window may open under.
constexpr std::array<const char*, 4> Canvases{"normalCanvas", "modalCanvas", "tipCanvas", "systemCanvas"};
/// Windows that play an ad: the bot waits until they have closed.
constexpr std::array<const char*, 2> AdWindows{"Win_RewardAd", "Win_InterstitialAd"};

}  // namespace

// Hud must stay first: the strings below are built from it, and initialisation within one file
// runs in order of definition. Its trailing slash lets control names be appended directly.
const std::string BotScreen::Hud = "UIRoot/normalCanvas/Win_BattleWindow/";
const std::string BotScreen::MapButton = Hud + "MapBtn";
const std::string BotScreen::WorldOption = Hud + "WorldUI/outline/BG/worldOption_2/Enable/";
const std::string BotScreen::FlyButton = Hud + "FlyReward/Button";
const std::string BotScreen::StaffButton = Hud + "WorkerBtn";
const std::string BotScreen::StaffPanel = Hud + "employUI";

// Without a visible SourceRoot1 the answer is world 0, even when the HUD itself is hidden.
int BotScreen::World(engine::Scene& scene) {
    // Each world has its own row of counters; the HUD shows the current world's.
    return Shown(scene, Hud + "SourceRoot1") ? 1 : 0;
}

std::string BotScreen::CounterRow(engine::Scene& scene) {
    return Hud + (World(scene) == 1 ? "SourceRoot1/" : "SourceRoot/");
}

int BotScreen::Gold(engine::Scene& scene) {
    return LabelNumber(scene.Root().Find(CounterRow(scene) + "gold/num"));
}

bool BotScreen::Covered(engine::Scene& scene) {
    return Shown(scene, Hud + "shady");
}

engine::Node* BotScreen::FindPlayer(engine::Scene& scene) {
    // The character the joystick walks: the player's body (tag "Player" on layer 11, where
    // workers are on layer 7) under the player's root.
    engine::Node* root = scene.Root().Find("PlayerF");
    if (!root || !root->ActiveInHierarchy()) return nullptr;
    // Only direct children are looked at, and an inactive body is passed over, so callers must
    // expect null.
    for (const auto& child : root->Children())
        if (child->ActiveInHierarchy() && child->tag == "Player" && child->layer == PlayerLayer)
            return child.get();
    return nullptr;
}

int BotScreen::LabelNumber(const engine::Node* node) {
    return SceneReading::Number(SceneReading::Label(node)).value_or(0);
}

// Everything before the first digit is dropped: "row3" is parsed as "3" and gives 3. A result of 0
// can mean either no number or a real zero.
int BotScreen::NameNumber(const std::string& name) {
    const size_t digits = name.find_first_of("0123456789");
    return digits == std::string::npos ? 0 : SceneReading::Number(name.substr(digits)).value_or(0);
}

// Height is ignored: from (0, 5, 0) to (3, 0, 4) the distance is 5.
float BotScreen::GroundDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(b.x - a.x, b.z - a.z));
}

int BotScreen::Carried(engine::Scene& scene) {
    return LabelNumber(scene.Root().Find(CounterRow(scene) + "cocoa/num"));
}

int BotScreen::ChocolateCarried(engine::Scene& scene, int kind) {
    return LabelNumber(scene.Root().Find(fmt::format("{}chocolate{}/num", CounterRow(scene), kind)));
}

int BotScreen::ChocolateCarried(engine::Scene& scene) {
    int n = 0;
    for (int k = 1; k <= ChocolateKinds; ++k) n += ChocolateCarried(scene, k);
    return n;
}

// A hidden window under one root does not end the search; when several are open, the earliest root
// in Canvases wins.
engine::Node* BotScreen::OpenWindow(engine::Scene& scene, const char* name) {
    for (const char* canvas : Canvases)
        if (engine::Node* w = scene.Root().Find(fmt::format("UIRoot/{}/{}", canvas, name));
            w && w->ActiveInHierarchy())
            return w;
    return nullptr;
}

bool BotScreen::AdShowing(engine::Scene& scene) {
    return std::any_of(AdWindows.begin(), AdWindows.end(),
                       [&](const char* w) { return OpenWindow(scene, w); });
}

bool BotScreen::Shown(engine::Scene& scene, const std::string& path) {
    const engine::Node* node = scene.Root().Find(path);
    return node && node->ActiveInHierarchy();
}

BotScreen::UpgradePanel BotScreen::ReadUpgradePanel(engine::Scene& scene, glm::vec3 pad) {
    UpgradePanel panel;
    float nearest = 1e9f;
    SceneReading::ForEachActive(scene.Root(), [&](engine::Node& node) {
        if (node.Name() != "upgradeUI") return;
        const float d = GroundDistance(node.Position(), pad);
        // On equal distances the panel met first stays.
        if (d >= nearest) return;
        nearest = d;
        // Starts from a fresh panel, so atMax set by a farther one cannot carry over to this one.
        panel = UpgradePanel{};
        panel.shown = true;
        if (engine::Node* max = node.Find("bg/Max"); max && max->ActiveInHierarchy()) panel.atMax = true;
        panel.level = SceneReading::Label(node.Find("bg/level"));
        panel.price = SceneReading::Number(SceneReading::Label(node.Find("bg/base/num")));
    });
    return panel;
}

}  // namespace devtools
