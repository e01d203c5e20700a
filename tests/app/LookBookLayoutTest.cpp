// The look-book's scenes held to the layout rules, read from the program's own dumps of the
// scene's last frame (no pictures are compared).
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "support/LayoutRules.h"
#include "support/LookBook.h"
#include "support/TempFolder.h"

namespace {

using namespace testing_support;
namespace rules = testing_support::layout_rules;

/// The scene names, read quietly at registration (a broken book fails inside the test).
std::vector<std::string> SceneNames() {
    const nlohmann::json data = ReadJson(std::filesystem::path(COCOA_TEST_DATA) / "shots" / "scenes.json");
    std::vector<std::string> names;
    if (data.is_object() && data.contains("scenes"))
        for (const auto& scene : data["scenes"])
            if (scene.is_object() && scene.contains("name"))
                names.push_back(scene["name"].get<std::string>());
    if (names.empty()) names.push_back("unreadable_look_book");
    return names;
}

class LookBookLayoutTest : public ::testing::TestWithParam<std::string> {};

// Rules waiting for others' work are listed in the book's "pending" with the reason: a pending
// rule that fails is reported and the test skipped (COCOA_LAYOUT_PENDING=1 fails it instead);
// one that holds fails the test until its entry is taken out of the list.
TEST_P(LookBookLayoutTest, TheSceneKeepsTextReadablePadsApartAndThePlayerInSight) {
    const LookBook book = ReadLookBook();
    const LookBookScene* scene = nullptr;
    for (const LookBookScene& s : book.scenes)
        if (s.name == GetParam()) scene = &s;
    ASSERT_NE(scene, nullptr) << "no scene " << GetParam();
    TempFolder folder;
    const SceneRun run = PlayScene(*scene, folder, "540x960");
    ASSERT_EQ(run.program.exitCode, 0)
        << run.program.err.substr(run.program.err.size() > 2000 ? run.program.err.size() - 2000 : 0);
    ASSERT_TRUE(run.ui.is_array() && run.scene.is_array()) << "no dumps";

    struct Rule {
        const char* name;
        std::vector<std::string> faults;
    };
    std::vector<Rule> held{{rules::TextInside, rules::TextInsideScreen(run)},
                           {rules::ClearOfHud, rules::ClearOfHudControls(run, book)},
                           {rules::TextSize, rules::TextLargeEnough(run)},
                           {rules::PadsApart, rules::PadsKeptApart(run, book)},
                           {rules::PlayerPosClear, rules::PlayerPosClearOfPads(run, book)}};
    for (const std::string& extra : scene->checks) {
        if (extra == rules::PlayerVisible)
            held.push_back({rules::PlayerVisible, rules::PlayerInSight(run)});
        else
            ADD_FAILURE() << scene->name << ": no rule \"" << extra << "\"";
    }
    const bool failPending = std::getenv("COCOA_LAYOUT_PENDING") != nullptr;
    std::string pendingNote;
    for (const Rule& rule : held) {
        std::string list;
        for (const std::string& f : rule.faults) list += "\n  " + f;
        const std::string reason = book.PendingReason(scene->name, rule.name);
        if (reason.empty()) {
            EXPECT_TRUE(rule.faults.empty()) << rule.name << " in " << scene->name << ":" << list;
        } else if (rule.faults.empty()) {
            ADD_FAILURE() << rule.name << " holds in " << scene->name
                          << " now: take it out of the look-book's pending list (\"" << reason << "\")";
        } else if (failPending) {
            ADD_FAILURE() << rule.name << " in " << scene->name << " (pending: " << reason << "):" << list;
        } else {
            std::cout << "pending " << rule.name << " in " << scene->name << " (" << reason << "):" << list
                      << "\n";
            pendingNote += std::string(pendingNote.empty() ? "" : ", ") + rule.name;
        }
    }
    if (!pendingNote.empty()) GTEST_SKIP() << "rules pending: " << pendingNote;
}

INSTANTIATE_TEST_SUITE_P(Scenes, LookBookLayoutTest, ::testing::ValuesIn(SceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
