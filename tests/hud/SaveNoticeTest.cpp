/*
 * Checks the banner that warns the player while progress cannot be saved, using a store that can
 * be told to fail. Frame steps the game and then commits the save, so the notice sees the result
 * of a commit one frame later; the tests therefore run two frames after each change.
 */
#include "hud/SaveNotice.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/LocalSave.h"
#include "framework/Util.h"
#include "support/FlakyStore.h"
#include "tests/hud/HudFixture.h"

namespace {

using testing_support::FlakyStore;

class SaveNoticeTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // Swapped in before the HUD opens, so that saves made from then on reach the store the
        // test controls.
        LocalSave::SetStore(&flaky);
        OpenHud();
        notice = SaveNotice::Install(*scene);
    }
    /// One frame of play, then its commit at `now` seconds.
    void Frame(double now) {
        StepFrames(1);
        LocalSave::EndFrame(now);
    }

    FlakyStore flaky;
    SaveNotice* notice = nullptr;
};

TEST_F(SaveNoticeTest, ShowsWhileSavingFailsAndGoesOnceItWorksAgain) {
    Frame(0.0);
    Frame(0.1);
    EXPECT_FALSE(notice->IsShown());
    EXPECT_FALSE(notice->banner) << "a game that saves never builds the banner";

    flaky.failing = true;
    Frame(0.2);
    Frame(0.3);
    ASSERT_TRUE(notice->IsShown());
    const auto* text = Util::GetChildControl<engine::Text>(notice->banner.Get(), SaveNotice::TextPath);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "progress cannot be saved");
    // The text has to fit the screen's width and start below its top edge.
    const auto rect = engine::UiSystem::ScreenRectOf(*text->GetNode(), Screen);
    ASSERT_TRUE(rect);
    EXPECT_GE(rect->x, 0.0f);
    EXPECT_LE(rect->x + rect->w, Screen.x);
    EXPECT_GT(rect->y, 0.0f);
    EXPECT_TRUE(engine::Log::Ring().Contains("progress cannot be saved"));

    flaky.failing = false;
    // The commits failed at 0.2 and 0.3, so 1.5 is past the one second wait; the frame after it
    // takes the banner down.
    Frame(1.5);  // the retry is due after one second
    Frame(1.6);
    EXPECT_FALSE(notice->IsShown());
    EXPECT_EQ(SaveNotice::Install(*scene), notice) << "one watcher per scene";
}

}  // namespace
