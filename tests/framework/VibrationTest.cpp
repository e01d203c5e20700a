/*
 * Sends two buzz requests to a recording sink under three states of the saved sound switch: never
 * written, on and off.
 */
#include "framework/Vibration.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/platform/Haptics.h"
#include "framework/LocalSave.h"
#include "framework/SoundMgr.h"
#include "support/FreshGame.h"

namespace {

class VibrationTest : public FreshGame, public ::testing::WithParamInterface<std::optional<bool>> {
protected:
    void SetUp() override {
        FreshGame::SetUp();
        engine::Haptics::SetSink([this](int ms) { buzzes.push_back(ms); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it is taken out before the fixture is torn down.
        engine::Haptics::SetSink(nullptr);
        FreshGame::TearDown();
    }
    std::vector<int> buzzes;
};

TEST_P(VibrationTest, ABuzzReachesTheDeviceOnlyWhileTheSoundSwitchIsOn) {
    const std::optional<bool> soundOn = GetParam();
    // An empty parameter leaves the key unwritten, and value_or(true) below expects that to count
    // as on.
    if (soundOn) LocalSave::SetBool(SoundMgr::SOUNDON, *soundOn);
    Vibration::Buzz(Vibration::PurchaseMs);
    Vibration::Buzz(Vibration::LevelUpMs);
    if (soundOn.value_or(true))
        EXPECT_EQ(buzzes, (std::vector<int>{Vibration::PurchaseMs, Vibration::LevelUpMs}));
    else
        EXPECT_TRUE(buzzes.empty());
}

INSTANTIATE_TEST_SUITE_P(SoundSwitch, VibrationTest, ::testing::Values(std::nullopt, true, false),
                         [](const auto& info) {
                             // The parameter is tested before it is dereferenced, because nullopt
                             // holds no bool to read.
                             return info.param ? (*info.param ? std::string("On") : std::string("Off"))
                                               : std::string("NeverSet");
                         });

}  // namespace
