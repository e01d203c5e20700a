/*
 * Opens the settings window from the HUD and checks that its sound and music switches show the
 * saved values, save each flip and that the window closes. Open builds the SoundMgr and then the
 * HUD, and OpenSettings taps the settings button and waits out the animation. Saved values have to
 * be in place before Open.
 */
#include "hud/SettingWindow.h"

#include <gtest/gtest.h>

#include "framework/LocalSave.h"
#include "framework/SoundMgr.h"
#include "tests/hud/HudFixture.h"

namespace {

/// The HUD open with SoundMgr in the scene (no audio device: the switches work all the same).
class SettingWindowTest : public HudFixture {
protected:
    BattleWindow& Open() {
        mgr = scene->CreateNode("Launch")->AddComponent<SoundMgr>();
        BattleWindow& hud = OpenHud();
        StepFrames(1);
        return hud;
    }
    SettingWindow& OpenSettings(BattleWindow& hud) {
        EXPECT_TRUE(hud.btnSetting) << "the HUD has a settings button";
        Tap(CentreOf(hud.btnSetting->GetNode()));
        StepFrames(30);  // its opening animation
        SettingWindow* w = SettingWindow::Instance();
        EXPECT_NE(w, nullptr);
        // Ends the test here, since the reference returned below needs a window.
        if (!w) throw std::runtime_error("no settings window");
        return *w;
    }
    static std::string State(const SettingWindow::Switch& s) {
        return s.state ? s.state->text : "(no label)";
    }

    SoundMgr* mgr = nullptr;
};

TEST_F(SettingWindowTest, TheHudButtonOpensTheSettingsWithBothSwitchesAsSaved) {
    struct Case {
        int sound, music;  // -1: absent
        const char* soundShown;
        const char* musicShown;
    };
    const Case cases[] = {{-1, -1, "ON", "ON"}, {1, 0, "ON", "OFF"}, {0, 1, "OFF", "ON"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.soundShown) + "/" + c.musicShown);
        // Each case needs an empty store and a new scene, so the fixture is rebuilt by hand. The
        // last rebuild is left for the framework's own TearDown.
        TearDown();
        SetUp();
        // Written before Open creates the SoundMgr. A case with -1 leaves the key absent, and an
        // absent key reads as ON.
        if (c.sound >= 0) LocalSave::SetInt("SOUNDON", c.sound);
        if (c.music >= 0) LocalSave::SetInt("MUSICON", c.music);
        SettingWindow& w = OpenSettings(Open());
        EXPECT_TRUE(w.hasOpen);
        EXPECT_EQ(State(w.sound), c.soundShown);
        EXPECT_EQ(State(w.music), c.musicShown);
    }
}

TEST_F(SettingWindowTest, TappingASwitchFlipsItAndSavesItAtOnce) {
    SettingWindow& w = OpenSettings(Open());
    Tap(CentreOf(w.sound.button->GetNode()));
    EXPECT_EQ(State(w.sound), "OFF");
    EXPECT_FALSE(mgr->SoundOn());
    // The default of -1 tells a saved 0 from a key that was never written.
    EXPECT_EQ(LocalSave::GetInt("SOUNDON", -1), 0);
    EXPECT_EQ(State(w.music), "ON") << "the other switch stays";
    Tap(CentreOf(w.music.button->GetNode()));
    EXPECT_EQ(State(w.music), "OFF");
    EXPECT_EQ(LocalSave::GetInt("MUSICON", -1), 0);
    Tap(CentreOf(w.sound.button->GetNode()));
    EXPECT_EQ(State(w.sound), "ON");
    EXPECT_EQ(LocalSave::GetInt("SOUNDON", -1), 1);
}

TEST_F(SettingWindowTest, TheCloseButtonClosesTheWindow) {
    SettingWindow& w = OpenSettings(Open());
    Tap(CentreOf(w.btnClose->GetNode()));
    // Lets the closing animation run out before the node is expected to be inactive.
    StepFrames(30);
    EXPECT_FALSE(w.hasOpen);
    EXPECT_FALSE(w.GetNode()->ActiveSelf());
}

}  // namespace
