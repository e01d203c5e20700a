// Whole-game runs of a grown market kept stocked and staffed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/GameBoot.h"
#include "engine/core/Scene.h"
#include "framework/ObjectPool.h"
#include "market/BusControl.h"
#include "support/BusyMarketSave.h"
#include "support/MarketKeeper.h"
#include "support/TempFolder.h"

namespace {

using testing_support::TempFolder;

/// Calls the advertisement bus once the game has run for `at` seconds, as the flying reward would.
class BusCaller : public engine::Behaviour {
public:
    float at = 12.0f;
    void Update() override {
        if (called_ || !GetScene() || GetScene()->Time().time < at) return;
        called_ = true;
        if (engine::Node* bus = ObjectPool::Instance().GetGO("AD", "Bus", nullptr, false))
            bus->GetComponent<BusControl>()->OnStart();
    }

private:
    bool called_ = false;
};

int RunGame(const std::vector<std::string>& args, int world) {
    std::vector<const char*> argv{"cocoaloop"};
    for (const auto& a : args) argv.push_back(a.c_str());
    return app::App::Main(static_cast<int>(argv.size()), argv.data(),
                          [world](engine::Scene& scene, engine::KeyValueStore& store) {
                              SeedBusyMarket(store, world);
                              GameBoot::Install(scene, store);
                              scene.CreateNode("MarketKeeper")->AddComponent<MarketKeeper>();
                              scene.CreateNode("BusCaller")->AddComponent<BusCaller>();
                          });
}

// Pictures for looking at, written only when COCOA_SHOTS names a folder (make market-shots).
TEST(BusyMarketRunTest, ABusyMarketIsPhotographedAtBothPhoneSizes) {
    const char* folder = std::getenv("COCOA_SHOTS");
    if (!folder) GTEST_SKIP() << "set COCOA_SHOTS to a folder to take the pictures";
    // COCOA_SHOTS_QUICK: world 0 at the small size only, while working on the looks.
    const bool quick = std::getenv("COCOA_SHOTS_QUICK") != nullptr;
    TempFolder saves;
    for (int world : {0, 1})
        for (const char* size : {"540x960", "1080x1920"}) {
            if (quick && (world != 0 || std::string(size) != "540x960")) continue;
            const std::string png =
                std::string(folder) + "/market" + std::to_string(world) + "_" + size + ".png";
            const int code = RunGame(
                {"--save", (saves / ("w" + std::to_string(world) + size + ".db")).string(), "--seed", "3",
                 "--script", COCOA_TEST_DATA "/scripts/busy_market.txt", "--screenshot", png, "--size", size},
                world);
            EXPECT_EQ(code, 0);
            EXPECT_TRUE(std::filesystem::exists(png)) << png;
        }
}

}  // namespace
