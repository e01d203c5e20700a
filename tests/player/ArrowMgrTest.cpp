#include "player/ArrowMgr.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "framework/LocalSave.h"
#include "support/LogCapture.h"
#include "support/PlayerWorld.h"
#include "tests/engine/assets/TempAssetDir.h"

namespace {

using nlohmann::json;

/// A marker set of `count` markers in a row along +x, 10 m apart, starting 10 m east of the
/// player's start (0, 0, -21).
json MarkerSet(int count) {
    json markers = json::array();
    for (int i = 0; i < count; ++i)
        markers.push_back({{"name", std::to_string(i)}, {"position", {10.0 * (i + 1), 0.0, -21.0}}});
    return {{"name", "Arrow0"}, {"children", markers}};
}

/// The player in world 0 with a guide whose step conditions the test sets one by one.
class ArrowMgrTest : public PlayerWorld {
protected:
    /// Installs a marker set of `count` markers (none: no set at all) and starts the guide.
    void StartGuide(int count = ArrowMgr::StepCount) {
        if (count > 0) GameplayPrefabs::Install("Arrow/0", MarkerSet(count));
        Guide().SetStepCondition([this](int reached) {
            asked.push_back(reached);
            return passed[static_cast<size_t>(reached)];
        });
        Guide().Init();
    }
    ArrowMgr& Guide() { return ArrowMgr::Instance(); }
    engine::Node& HeadArrow() { return *Character().Find("GuideArrowRoot"); }
    /// Indices of the markers shown.
    std::vector<int> Shown() {
        std::vector<int> out;
        for (size_t i = 0; i < Guide().ArrowSum.size(); ++i)
            if (Guide().ArrowSum[i]->ActiveSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    bool SavedEnd() { return store.GetInt("ENDNOW0", -1) == 1; }

    std::array<bool, ArrowMgr::StepCount> passed{};
    std::vector<int> asked;
};

TEST_F(ArrowMgrTest, AMissingMarkerSetLogsHidesTheArrowAndNeverSavesTheGuideAsFinished) {
    const engine::TempAssetDir assets;  // no marker set in this asset folder
    StartGuide(0);
    EXPECT_TRUE(Logged("ArrowMgr: no guide markers (MainRoad/Arrow/0)"));
    passed.fill(true);
    Walk(3);
    EXPECT_FALSE(HeadArrow().ActiveSelf());
    EXPECT_FALSE(SavedEnd()) << "customers would start wanting any kind";
    EXPECT_FALSE(Guide().endnow());
}

TEST_F(ArrowMgrTest, AFreshGuideShowsTheFirstMarkerAndPointsTheHeadArrowAtIt) {
    StartGuide();
    // The first frame also turns the character (the arrow's parent) to its resting facing;
    // from the next frame on the arrow points true.
    Walk(2);
    EXPECT_EQ(Shown(), std::vector<int>{0});
    EXPECT_TRUE(HeadArrow().ActiveSelf());
    // Marker 0 lies due east of the player: the arrow's forward points there, level.
    const glm::vec3 forward = HeadArrow().Forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    EXPECT_EQ(asked, (std::vector<int>{0, 0})) << "only the reached step's condition is asked";
}

// The arrow is turned again only when it or its marker moved: every way either can move must
// still leave it pointing at the current marker (one change after another).
TEST_F(ArrowMgrTest, TheHeadArrowPointsAtItsMarkerAgainAfterAnythingMovesEitherOfThem) {
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"something turns the arrow",
         [this] {
             HeadArrow().SetLocalEulerAngles({0, 123, 0});
         }},
        {"something turns the character",
         [this] {
             Character().SetLocalEulerAngles({0, 40, 0});
         }},
        {"the character moves",
         [this] {
             Character().SetPosition({0, 0, -11});
         }},
        {"the marker moves",
         [this] {
             Guide().ArrowSum[0]->SetPosition({-10, 0, -30});
         }},
        {"the guide moves on to the next marker", [this] { passed[0] = true; }},
    };
    StartGuide();
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        Walk(3);  // settled: pointing, and nothing moved since
        change();
        // Two frames: a turned character gets its facing back after the arrow's step of that
        // frame, so the arrow points true from the next one (as it always did).
        Walk(2);
        const engine::Node* marker = Guide().ArrowSum[static_cast<size_t>(Guide().numnow)].Get();
        ASSERT_NE(marker, nullptr);
        const glm::vec3 from = HeadArrow().Position();
        const glm::vec3 want =
            glm::normalize(glm::vec3(marker->Position().x - from.x, 0.0f, marker->Position().z - from.z));
        const glm::vec3 forward = HeadArrow().Forward();
        EXPECT_NEAR(glm::distance(forward, want), 0.0f, 1e-4f);
    }
}

TEST_F(ArrowMgrTest, StepsAdvanceAsFarAsTheirConditionsAllowInOneFrame) {
    StartGuide();
    passed[0] = passed[1] = true;
    passed[3] = true;  // step 3's condition is never asked while step 2 holds the guide
    Walk(1);
    EXPECT_EQ(Guide().num, 2);
    EXPECT_EQ(Guide().numnow, 2);
    EXPECT_EQ(Shown(), std::vector<int>{2});
    EXPECT_EQ(asked, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(Logged("ArrowMgr: guide step 2 of 5"));
}

TEST_F(ArrowMgrTest, AWorldAlreadyBuiltUpEndsTheGuideOnTheFirstFrameAndSavesIt) {
    StartGuide();
    passed.fill(true);
    Walk(1);
    EXPECT_EQ(Guide().num, 5);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(HeadArrow().ActiveSelf());
    EXPECT_TRUE(SavedEnd());
    asked.clear();
    Walk(2);
    EXPECT_TRUE(asked.empty()) << "a finished guide asks nothing any more";
}

TEST_F(ArrowMgrTest, AShortMarkerSetEndsTheGuideAtItsLastMarker) {
    StartGuide(3);
    passed[0] = passed[1] = true;
    Walk(1);
    EXPECT_EQ(Shown(), std::vector<int>{2});
    EXPECT_FALSE(SavedEnd());
    passed[2] = true;
    Walk(1);
    EXPECT_TRUE(SavedEnd());
    EXPECT_FALSE(HeadArrow().ActiveSelf());
}

TEST_F(ArrowMgrTest, TheHeadArrowHidesWithinTwoMetresOfTheMarkerOnTheGround) {
    StartGuide();
    struct Case {
        float x;  // player position along the row of markers (marker 0 at x 10)
        bool shown;
    } cases[] = {{0.0f, true}, {7.9f, true}, {8.1f, false}, {10.0f, false}, {11.9f, false}, {12.1f, true}};
    for (const Case& c : cases) {
        Character().SetPosition({c.x, 0.0f, -21.0f});
        Walk(1);
        EXPECT_EQ(HeadArrow().ActiveSelf(), c.shown) << "player at x " << c.x;
    }
}

TEST_F(ArrowMgrTest, AFinishedGuideHidesItsMarkersAndTheArrowFromTheStart) {
    LocalSave::SetBool("ENDNOW0", true);
    StartGuide();
    EXPECT_TRUE(Guide().endnow());
    EXPECT_TRUE(Shown().empty());
    Walk(2);
    EXPECT_FALSE(HeadArrow().ActiveSelf());
    EXPECT_TRUE(asked.empty());
}

TEST_F(ArrowMgrTest, ClearingTheWorldDestroysTheMarkersAndStartsTheStepsAgain) {
    StartGuide();
    passed[0] = true;
    Walk(1);
    ASSERT_EQ(Guide().num, 1);
    engine::Handle<engine::Node> root = Guide().ArrowF;
    Guide().Clear();
    StepFrames(1);
    EXPECT_FALSE(root.Get());
    EXPECT_TRUE(Guide().ArrowSum.empty());
    EXPECT_EQ(Guide().num, 0);
    EXPECT_EQ(Guide().numnow, 0);
}

}  // namespace
