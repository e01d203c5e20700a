#include "devtools/bot/BotSight.h"

#include <algorithm>
#include <string>

#include "devtools/SceneReading.h"
#include "devtools/bot/BotScreen.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace devtools {
namespace {

/// An output table's chocolate is picked up this far in front of it (towards the market), units.
constexpr float TableReach = 1.4f;
/// A shelf takes its chocolate from a player standing this far in front of it, units.
constexpr float ShelfReach = 0.3f;
/// A customer this close to a queue spot of a counter is queuing there, units.
constexpr float QueueReach = 0.8f;

/// The chocolate kind a table or a shelf belongs to: the number of its line (".../normal/3/...")
/// or of its market row (".../commodity/0(Clone)/3/shelf0").
int KindOf(const engine::Node& node, const char* ancestor) {
    for (const engine::Node* n = &node; n && n->Parent(); n = n->Parent())
        if (n->Parent()->Name() == ancestor || n->Parent()->Name().rfind(ancestor, 0) == 0)
            return BotScreen::NameNumber(n->Name());
    return 0;
}

}  // namespace

int BotSight::ShelfRoom(int kind) const {
    int room = 0;
    for (const Shelf& s : shelves)
        if (s.kind == kind) room += s.room;
    return room;
}

BotSight BotSight::Look(engine::Scene& scene) {
    BotSight sight;
    std::vector<glm::vec3> customers, staff;
    SceneReading::ForEachActive(scene.Root(), [&](engine::Node& node) {
        const std::string& name = node.Name();
        if (node.tag == "Customer") customers.push_back(node.Position());
        if (node.tag == "Player" && node.layer == 7) staff.push_back(node.Position());
        if (name.rfind("SleepFX", 0) == 0 && node.Parent() && node.Parent()->layer == 7) {
            sight.sleepers.push_back(node.Parent());
        } else if (name == "cocoaBase(Clone)") {
            if (const engine::Node* tree = node.Find("cocoaTree"); tree && tree->ActiveInHierarchy())
                sight.trees.push_back(
                    {&node, SceneReading::Label(node.Find("woodBacket/sign/num")) == "Max"});
        } else if (name == "Display" && node.Parent() && node.Parent()->Name() == "productionDisplay") {
            const std::string label = SceneReading::Label(node.Find("sign/num"));
            if (SceneReading::Number(label.substr(0, label.find('/'))).value_or(0) > 0)
                sight.tables.push_back(
                    {node.Position() + glm::vec3(0.0f, 0.0f, TableReach), KindOf(node, "normal")});
        } else if (name.rfind("shelf", 0) == 0 && node.Find("StandSign") &&
                   node.Find("StandSign")->ActiveInHierarchy()) {
            int slots = 0, shown = 0;
            if (engine::Node* levels = node.Find("LvChocolate"))
                for (const auto& root : levels->Children()) {
                    if (!root->ActiveInHierarchy()) continue;
                    for (const auto& slot : root->Children()) {
                        if (slot->Name().find("chocolate") == std::string::npos) continue;
                        ++slots;
                        if (slot->ActiveInHierarchy()) ++shown;
                    }
                }
            const int kind = node.Parent() ? BotScreen::NameNumber(node.Parent()->Name()) : 0;
            sight.shelves.push_back(
                {node.Position() - glm::vec3(0.0f, 0.0f, ShelfReach), kind, slots - shown});
        } else if (name == "work" && node.Parent() && node.Parent()->Name() == "UnLock") {
            Counter counter;
            counter.work = node.Position();
            sight.counters.push_back(counter);
        } else if (name == "dropOff" && !sight.dropOff) {
            sight.dropOff = &node;
        } else if (name == "disintegrator") {
            sight.grinderStore = BotScreen::LabelNumber(node.Find("sign/num"));
        }
    });
    // Queues and staff, counted once every customer and worker has been seen.
    SceneReading::ForEachActive(scene.Root(), [&](engine::Node& node) {
        if (node.Name() != "work" || !node.Parent() || node.Parent()->Name() != "UnLock") return;
        auto counter = std::find_if(sight.counters.begin(), sight.counters.end(),
                                    [&](const Counter& c) { return c.work == node.Position(); });
        if (counter == sight.counters.end()) return;
        for (glm::vec3 s : staff)
            if (BotScreen::GroundDistance(s, counter->work) <= StaffReach) counter->staffed = true;
        if (const engine::Node* spots = node.Parent()->Find("CustomerPos"))
            for (const auto& spot : spots->Children())
                for (glm::vec3 c : customers)
                    if (BotScreen::GroundDistance(c, spot->Position()) <= QueueReach) ++counter->queue;
    });
    return sight;
}

}  // namespace devtools
