// The look-book's pictures, taken only when COCOA_SHOTS names a folder (make shots).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/LookBook.h"
#include "support/TempFolder.h"

namespace {

using namespace testing_support;

// Every scene at each of its desktop sizes into COCOA_SHOTS/<scene>_<size>.png (with the run's
// interface and scene dumps beside it, <scene>_<size>_ui.json and _scene.json), and for the
// browser's scenes their save and script with a list of them in COCOA_SHOTS/web/ for the
// browser's photographer. COCOA_SHOTS_ONLY=name takes that scene alone; COCOA_SHOTS_JOBS
// (default 4) runs that many at once.
TEST(LookBookTest, EverySceneIsPhotographedAtItsSizes) {
    const char* folder = std::getenv("COCOA_SHOTS");
    if (!folder) GTEST_SKIP() << "set COCOA_SHOTS to a folder to take the pictures";
    const std::filesystem::path out(folder);
    const std::filesystem::path web = out / "web";
    std::filesystem::create_directories(web);
    const char* only = std::getenv("COCOA_SHOTS_ONLY");
    const LookBook book = ReadLookBook();
    struct Job {
        const LookBookScene* scene;
        std::string size;
    };
    std::vector<Job> jobs;
    nlohmann::json browser = nlohmann::json::array();
    for (const LookBookScene& scene : book.scenes) {
        if (only && scene.name != only) continue;
        for (const std::string& size : scene.sizes) jobs.push_back({&scene, size});
        if (scene.browserSize.empty()) continue;
        PrepareScene(scene, web / (scene.name + ".db"), web / (scene.name + ".txt"));
        browser.push_back({{"name", scene.name}, {"size", scene.browserSize}});
    }
    WriteFile(web / "scenes.json", browser.dump(1) + "\n");
    ASSERT_FALSE(jobs.empty()) << "no scene to photograph";

    const int threads =
        std::max(1, std::atoi(std::getenv("COCOA_SHOTS_JOBS") ? std::getenv("COCOA_SHOTS_JOBS") : "4"));
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (size_t i; (i = next++) < jobs.size();) {
                const Job& job = jobs[i];
                TempFolder saves;
                const std::string stem = (out / (job.scene->name + "_" + job.size)).string();
                const std::string png = stem + ".png";
                const SceneRun run = PlayScene(*job.scene, saves, job.size, png);
                // The dumps beside the picture, for reading what it shows.
                WriteFile(stem + "_ui.json", run.ui.dump(1) + "\n");
                WriteFile(stem + "_scene.json", run.scene.dump(1) + "\n");
                EXPECT_EQ(run.program.exitCode, 0)
                    << job.scene->name << " " << job.size << ": " << run.program.err;
                EXPECT_TRUE(std::filesystem::exists(png)) << png;
            }
        });
    for (std::thread& w : workers) w.join();
}

}  // namespace
