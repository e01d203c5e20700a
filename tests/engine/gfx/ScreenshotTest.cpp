/*
 * Writes a small picture to disk and checks the refusals for unusable pictures. The first test
 * asks NextPath for a name, writes there, then asks again, so the second answer depends on the
 * file already existing.
 */
#include "engine/gfx/Screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

TEST(ScreenshotTest, WritesPngIntoMissingFoldersAndNumbersRepeatNames) {
    const auto dir = std::filesystem::temp_directory_path() / "cocoa-screenshot-test" / "nested";
    std::filesystem::remove_all(dir.parent_path());
    Picture img;
    img.width = 4;
    img.height = 2;
    img.rgba.assign(4 * 2 * 4, 200);
    // The folder is gone here, so a successful write shows that it gets created.
    const std::string first = Screenshot::NextPath(dir.string());
    ASSERT_TRUE(Screenshot::WritePng(img, first));
    EXPECT_GT(std::filesystem::file_size(first), 0u);
    const std::string second = Screenshot::NextPath(dir.string());
    EXPECT_NE(second, first);
    std::filesystem::remove_all(dir.parent_path());
}

TEST(ScreenshotTest, EmptyOrShortImagesAreRefused) {
    Picture img;
    EXPECT_FALSE(
        Screenshot::WritePng(img, (std::filesystem::temp_directory_path() / "cocoa-empty.png").string()));
    img.width = 10;
    img.height = 10;
    // A 10 x 10 RGBA picture needs 400 bytes; 12 cover three pixels.
    img.rgba.resize(12);
    EXPECT_FALSE(
        Screenshot::WritePng(img, (std::filesystem::temp_directory_path() / "cocoa-short.png").string()));
    EXPECT_EQ(img.At(-1, 0), (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace engine
