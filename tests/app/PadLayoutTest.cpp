// Loads saves of every stage of a world's growth in both worlds and reads the pads on show from
// the scene dump: no spot lets the player's body touch two of them, and the spots a purchase
// puts the player on touch none.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/store/SqliteStore.h"
#include "support/CocoaloopRun.h"
#include "support/TempFolder.h"

namespace app {
namespace {

using testing_support::ProgramRun;
using testing_support::TempFolder;

/// The player's body is a circle of this radius.
constexpr float BodyRadius = 0.35f;

// The name serves twice, as the test's suffix and in GoogleTest's messages, so each stage needs
// its own, made of letters and digits.
struct Stage {
    const char* name;
    /// Saved integers of world 0 ("W" in a key stands for the world number).
    std::map<std::string, int> ints;
    // GoogleTest finds this by argument lookup; without it a failing stage would be printed as raw
    // bytes.
    friend void PrintTo(const Stage& s, std::ostream* os) { *os << s.name; }
};

/// Shelves of kinds 1 to 5 as (bought count, level of the newest); the price owed is 500.
std::map<std::string, int> Shelves(std::vector<std::pair<int, int>> kinds, std::map<std::string, int> more) {
    // Kinds count from 1 while the list counts from 0: a first entry of {2, 0} gives
    // CHOCOLATENUM1W = 2 and CHOCOLATELV1W = 0. The map is taken by value, so the caller's entries
    // are kept and the shelf keys are added to the copy.
    for (size_t i = 0; i < kinds.size(); ++i) {
        const std::string k = std::to_string(i + 1);
        more["CHOCOLATENUM" + k + "W"] = kinds[i].first;
        more["CHOCOLATELV" + k + "W"] = kinds[i].second;
        more["CHOCOLATEMONEY" + k + "W"] = 500;
    }
    return more;
}

// The stages run from an empty save to a nearly full one, since each purchase can change which
// pads are on show. A shelf pair of {0, -1} is a kind with none bought yet.
const Stage kStages[] = {
    {"AFreshWorld", {}},
    {"TheFirstTreeBoughtAndTheHallShut", {{"GARDENLVW", 1}}},
    {"TheHallAndLineOneOpen", {{"GARDENLVW", 1}, {"FACTORYLVW", 1}, {"ISLOCK1W", 0}}},
    {"HalfBuilt", Shelves({{2, 0}, {1, 0}, {1, 1}, {1, 0}, {0, -1}}, {{"GARDENLVW", 3},
                                                                      {"EMPLOYOBJW", 3},
                                                                      {"ENDNOWW", 1},
                                                                      {"FACTORYLVW", 4},
                                                                      {"ISLOCK1W", 0},
                                                                      {"ISLOCK2W", 0},
                                                                      {"ISLOCK3W", 0},
                                                                      {"ISLOCK4W", 0},
                                                                      {"COUNTERLVW", 1},
                                                                      {"COUNTERMONEYW", 1000}})},
    {"AlmostDone", Shelves({{2, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 0}}, {{"GARDENLVW", 5},
                                                                      {"EMPLOYOBJW", 4},
                                                                      {"ENDNOWW", 1},
                                                                      {"FACTORYLVW", 5},
                                                                      {"ISLOCK1W", 0},
                                                                      {"ISLOCK2W", 0},
                                                                      {"ISLOCK3W", 0},
                                                                      {"ISLOCK4W", 0},
                                                                      {"ISLOCK5W", 0},
                                                                      {"COUNTERLVW", 2},
                                                                      {"ROASTERMPLOYLVW", 3},
                                                                      {"DISERMPLOYLVW", 3}})},
};

/// Ground rectangle [minX, minZ, maxX, maxZ].
using Rect = std::array<float, 4>;

/// The distance between two rectangles (0 when they touch or overlap).
float Gap(const Rect& a, const Rect& b) {
    // At most one of the two differences is positive, and neither is when the spans overlap on
    // that axis. For [0, 0, 1, 1] and [4, 5, 6, 7], dx = 3 and dz = 4, so the gap is 5, measured
    // corner to corner.
    const float dx = std::max({b[0] - a[2], a[0] - b[2], 0.0f});
    const float dz = std::max({b[1] - a[3], a[1] - b[3], 0.0f});
    return std::hypot(dx, dz);
}

class PadLayoutTest : public ::testing::TestWithParam<Stage> {
protected:
    /// The scene of `world` loaded from the stage's save, after half a second.
    nlohmann::json Scene(int world) {
        // The world number in the file names keeps the two worlds' saves and dumps apart in the
        // shared folder.
        const auto save = folder / fmt::format("world{}.db", world);
        {
            // The inner block ends the opening's life before the program starts, so the test no
            // longer holds the store while the program uses the same file.
            engine::SqliteStoreOpening opening = engine::SqliteStore::Open(save);
            EXPECT_TRUE(opening.store) << opening.error;
            // GoogleTest's ASSERT macros need a void function, so a failed opening is reported by
            // EXPECT and left by hand. The empty array then stops the caller at its check for
            // pads.
            if (!opening.store) return nlohmann::json::array();
            opening.store->SetInt("LEVEL", world);
            opening.store->SetInt("ISNEXTWORLD", world);
            for (const auto& [stem, value] : GetParam().ints) {
                std::string key = stem;
                std::replace(key.begin(), key.end(), 'W', static_cast<char>('0' + world));
                opening.store->SetInt(key, value);
            }
        }
        const auto dump = folder / fmt::format("scene{}.json", world);
        const ProgramRun run = testing_support::RunProgram(
            folder, {"--headless", "--frames", "30", "--save", save.string(), "--dump-scene", dump.string()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return testing_support::ReadJson(dump);
    }

    // GoogleTest builds a new fixture for each stage, so no stage sees another's files.
    TempFolder folder;
};

// Each world is played from its own save, then its dump is read twice: first to gather the pads,
// then to hold every purchase spot against the full list. A failed ASSERT leaves the whole test,
// so trouble in world 0 keeps world 1 from being tried.
TEST_P(PadLayoutTest, NoSpotTouchesTwoPadsAndNoPurchaseSpotTouchesOne) {
    for (int world : {0, 1}) {
        SCOPED_TRACE(fmt::format("world {}", world));
        const nlohmann::json scene = Scene(world);
        ASSERT_TRUE(scene.is_array());
        struct Pad {
            std::string path;
            Rect rect;
        };
        std::vector<Pad> pads;
        for (const auto& e : scene)
            if (e.value("active", false) && e.value("pad", false))
                pads.push_back({e["path"], e["trigger"].get<Rect>()});
        // Without pads the loops below would have nothing to compare and the test would pass for
        // no reason.
        ASSERT_FALSE(pads.empty()) << "the dump marks the pads";
        // A body touches both pads when its centre is within 0.35 of each, which is possible up to
        // a gap of 0.7. The gap must therefore be strictly larger. Starting j after i takes each
        // pair once and never a pad against itself.
        for (size_t i = 0; i < pads.size(); ++i)
            for (size_t j = i + 1; j < pads.size(); ++j)
                EXPECT_GT(Gap(pads[i].rect, pads[j].rect), 2 * BodyRadius)
                    << pads[i].path << "\n and " << pads[j].path << "\n can be stood on from one spot";
        for (const auto& e : scene) {
            const std::string path = e["path"];
            // "/PlayerPos" is ten characters long. The length test comes first because size() - 10
            // is unsigned and would wrap round on a shorter path.
            if (!e.value("active", false) || path.size() < 10 ||
                path.substr(path.size() - 10) != "/PlayerPos")
                continue;
            const float x = e["position"][0], z = e["position"][2];
            // The body is taken as the square around its circle, so this is stricter at the
            // corners: they lie about 0.49 from the centre instead of 0.35.
            const Rect body{x - BodyRadius, z - BodyRadius, x + BodyRadius, z + BodyRadius};
            // Even touching edges give a gap of 0 and fail.
            for (const Pad& pad : pads)
                EXPECT_GT(Gap(body, pad.rect), 0.0f) << path << " puts the player on " << pad.path;
        }
    }
}

// GoogleTest accepts only letters, digits and underscores in these suffixes, and no two alike.
INSTANTIATE_TEST_SUITE_P(Stages, PadLayoutTest, ::testing::ValuesIn(kStages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
