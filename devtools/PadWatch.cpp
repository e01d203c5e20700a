/*
 * Finds the price pads on show and works out which have gone by comparing two looks. Visible walks
 * the active nodes and names each pad; Look matches those names against the sorted list kept from
 * the last look. The names are the only link between looks, so a pad must keep its path and place
 * to be recognised.
 */
#include "devtools/PadWatch.h"

#include <fmt/format.h>

#include <algorithm>

#include "devtools/SceneReading.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace devtools {
namespace {

/// The short name of a pad: its owners' names without the clone marks, and its place (pads of
/// one kind share a path: every tree is "cocoaBase(Clone)").
std::string PadName(const engine::Node& pad) {
    std::string path = pad.Path();
    // Each piece is erased wherever it occurs: "GardenF/garden/cocoaBase(Clone)/Unlock" becomes
    // "cocoaBase".
    for (const std::string drop : {"(Clone)", "/Unlock", "GardenF/garden/", "FactoryF/factory/"})
        for (size_t at; (at = path.find(drop)) != std::string::npos;) path.erase(at, drop.size());
    const glm::vec3 p = pad.Position();
    return fmt::format("{} at ({:.0f}, {:.0f})", path, p.x, p.z);
}

}  // namespace

std::vector<PadWatch::Pad> PadWatch::Visible(engine::Scene& scene) {
    std::vector<Pad> pads;
    SceneReading::ForEachActive(scene.Root(), [&](engine::Node& node) {
        if (node.Name() != "Unlock") return;
        const auto price = SceneReading::Number(SceneReading::Label(node.Find("num")));
        if (!price) return;
        const bool free = !SceneReading::Label(node.Find("free")).empty();
        pads.push_back({&node, free ? 0 : *price, PadName(node)});
    });
    return pads;
}

std::vector<PadWatch::Gone> PadWatch::Look(engine::Scene& scene, std::optional<int> world) {
    if (!world) {
        // Mutes the report of the next look, which then only sets a new baseline.
        looked_ = false;
        return {};
    }
    if (*world != world_) looked_ = false;
    world_ = *world;
    std::vector<Seen> now;
    for (const Pad& pad : Visible(scene)) now.push_back({pad.what, pad.price});
    // The binary search below needs this order.
    std::sort(now.begin(), now.end(), [](const Seen& a, const Seen& b) { return a.what < b.what; });
    std::vector<Gone> gone;
    for (const Seen& was : seen_) {
        auto it = std::lower_bound(now.begin(), now.end(), was.what,
                                   [](const Seen& s, const std::string& w) { return s.what < w; });
        // Keeps the peak as a price is paid down: seen at 100 and now at 40, the pad stays at 100.
        if (it != now.end() && it->what == was.what)
            it->highest = std::max(it->highest, was.highest);
        else if (looked_)
            gone.push_back({was.what, was.highest});
    }
    seen_ = std::move(now);
    looked_ = true;
    return gone;
}

}  // namespace devtools
