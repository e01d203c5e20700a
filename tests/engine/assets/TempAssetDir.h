#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Resources.h"

namespace engine {

/// A private asset folder for one test: files are written into it and Resources reads from it.
/// The default root and an empty cache come back when the test ends.
class TempAssetDir {
public:
    TempAssetDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ =
            std::filesystem::temp_directory_path() / (std::string("cocoa_assets_") + info->test_suite_name() +
                                                      "_" + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        previous_ = Resources::Root();
        Resources::SetRoot(dir_.string());
    }
    ~TempAssetDir() {
        Resources::SetRoot(previous_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempAssetDir(const TempAssetDir&) = delete;
    TempAssetDir& operator=(const TempAssetDir&) = delete;

    /// Writes `text` to root/relative (folders are created).
    void Write(const std::string& relative, const std::string& text) const {
        const auto file = dir_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    const std::filesystem::path& Dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::string previous_;
};

}  // namespace engine
