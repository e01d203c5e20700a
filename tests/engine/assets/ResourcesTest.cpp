#include "engine/assets/Resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TempAssetDir.h"
#include "engine/assets/PrefabAsset.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(ResourcesTest, LoadTextTriesTheBarePathThenTxtThenJson) {
    TempAssetDir assets;
    assets.Write("refdata/shop.txt", "from txt");
    assets.Write("refdata/shop.json", "from json");
    assets.Write("refdata/only.json", "only json");
    assets.Write("refdata/exact", "bare");
    assets.Write("refdata/exact.txt", "not this");
    EXPECT_EQ(Resources::LoadText("refdata/shop"), "from txt");
    EXPECT_EQ(Resources::LoadText("refdata/only"), "only json");
    EXPECT_EQ(Resources::LoadText("refdata/exact"), "bare");
    EXPECT_EQ(Resources::LoadText("refdata/shop.json"), "from json");
}

TEST(ResourcesTest, MissingAssetsAndFoldersGiveNothing) {
    TempAssetDir assets;
    assets.Write("Prefab/garden/cocoa.json", "{}");
    EXPECT_FALSE(Resources::LoadText("refdata/none"));
    EXPECT_FALSE(Resources::LoadText("Prefab/garden"));  // a folder is not an asset
    EXPECT_EQ(Resources::LoadJson("refdata/none"), nullptr);
    EXPECT_EQ(Resources::LoadPrefab("Prefab/garden/none"), nullptr);
}

TEST(ResourcesTest, PathsThatCouldLeaveTheAssetFolderAreRefused) {
    TempAssetDir assets;
    assets.Write("inside/secret.txt", "x");
    const struct {
        const char* path;
        bool safe;
    } cases[] = {
        {"refdata/shop", true},
        {"a/./b", true},
        {"..hidden/file", true},  // only a whole ".." segment climbs
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"../outside", false},
        {"inside/../inside/secret", false},
        {"inside/..", false},
        {"inside\\..\\x", false},
        {"C:/Windows/win", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Resources::IsSafePath(c.path), c.safe) << c.path;
        if (!c.safe) {
            EXPECT_FALSE(Resources::LoadText(c.path)) << c.path;
            EXPECT_EQ(Resources::LoadJson(c.path), nullptr) << c.path;
        }
    }
    Log::Ring().Clear();
    EXPECT_FALSE(Resources::LoadText("inside/../inside/secret"));
    EXPECT_TRUE(Log::Ring().Contains("inside/../inside/secret"));
}

TEST(ResourcesTest, JsonIsParsedOnceAndCachedUntilCleared) {
    TempAssetDir assets;
    assets.Write("ui/Win_Test.json", R"({"name": "first"})");
    const auto a = Resources::LoadJson("ui/Win_Test");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ((*a)["name"], "first");
    assets.Write("ui/Win_Test.json", R"({"name": "second"})");
    EXPECT_EQ(Resources::LoadJson("ui/Win_Test"), a);
    Resources::ClearCache();
    const auto b = Resources::LoadJson("ui/Win_Test");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ((*b)["name"], "second");
}

TEST(ResourcesTest, MalformedJsonLogsThePathAndGivesNull) {
    const std::string cases[] = {
        R"({"name": "x", )",                              // cut short
        "{\"name\": \"\xc3\x28\"}",                       // not UTF-8
        "{\"name\": \"\xed\xa0\x80\"}",                   // an encoded surrogate
        R"({"name": "x"} trailing)",                      // more after the document
        std::string(2000, '[') + std::string(2000, ']'),  // nested past any asset's need
    };
    for (const std::string& text : cases) {
        TempAssetDir assets;
        assets.Write("Prefab/Fx/broken.json", text);
        Log::Ring().Clear();
        EXPECT_EQ(Resources::LoadJson("Prefab/Fx/broken"), nullptr) << text;
        EXPECT_TRUE(Log::Ring().Contains("Malformed JSON in asset \"Prefab/Fx/broken\"")) << text;
        EXPECT_EQ(Resources::LoadPrefab("Prefab/Fx/broken"), nullptr);
    }
}

TEST(ResourcesTest, PrefabsAreCachedByPathAndNonObjectsRejected) {
    TempAssetDir assets;
    assets.Write("Prefab/Player/Char.json", R"({"name": "Char"})");
    assets.Write("Prefab/Player/List.json", R"([1, 2])");
    const auto a = Resources::LoadPrefab("Prefab/Player/Char");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Path(), "Prefab/Player/Char");
    EXPECT_EQ(Resources::LoadPrefab("Prefab/Player/Char"), a);
    EXPECT_EQ(Resources::LoadPrefab("Prefab/Player/List"), nullptr);
}

}  // namespace
}  // namespace engine
