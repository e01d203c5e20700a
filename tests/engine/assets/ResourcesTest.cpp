/*
 * Checks how an asset path becomes text, parsed JSON or a prefab, and what comes back when that
 * fails. Resources is used through static calls with one root and one cache, so each test makes a
 * TempAssetDir before loading anything; it points the root at a private folder and puts the old
 * one back. Failures give an empty result or a null pointer, and many tests also look for the path
 * in the log ring, which they clear first so that an older entry cannot satisfy the check. The
 * later tests cover variants: documents that name a "base" and list the values to swap in it.
 */
#include "engine/assets/Resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TempAssetDir.h"
#include "engine/assets/PrefabAsset.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// "shop" has both a .txt and a .json file, and the .txt wins; "exact" has a bare file, which wins
// over its .txt. Giving the extension reaches shop.json past shop.txt, because the path as written
// is tried first.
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

// The rule looks at the path as written, not at where it would lead: "inside/../inside/secret"
// would end up within the root and is refused all the same. Backslashes count as separators, and a
// drive letter is refused like a leading slash.
TEST(ResourcesTest, PathsThatCouldLeaveTheAssetFolderAreRefused) {
    TempAssetDir assets;
    // This file really exists, so the refused spellings of "inside/secret" fail because of the
    // path, not for want of a file.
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

// The file is rewritten between loads. The second load must return the same pointer, which shows
// that the disk was not read again; after ClearCache the new text is seen.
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
        // All cases share one path and the cache goes by path, so each case gets a fresh folder
        // and its text is really read.
        TempAssetDir assets;
        assets.Write("Prefab/Fx/broken.json", text);
        Log::Ring().Clear();
        EXPECT_EQ(Resources::LoadJson("Prefab/Fx/broken"), nullptr) << text;
        EXPECT_TRUE(Log::Ring().Contains("Malformed JSON in asset \"Prefab/Fx/broken\"")) << text;
        EXPECT_EQ(Resources::LoadPrefab("Prefab/Fx/broken"), nullptr);
    }
}

// An object counts as a level just as an array does: 512 arrays are read, and the same 512 inside
// {"a": ...} make 513 and are refused. The log text checked below holds the number itself, so it
// must change together with MaxJsonDepth.
TEST(ResourcesTest, NestingIsReadUpToTheLimitAndRefusedBeyond) {
    const auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    TempAssetDir assets;
    assets.Write("anim/deepest.json", nested(Resources::MaxJsonDepth));
    assets.Write("anim/deeper.json", R"({"a": )" + nested(Resources::MaxJsonDepth) + "}");
    EXPECT_NE(Resources::LoadJson("anim/deepest"), nullptr);
    Log::Ring().Clear();
    EXPECT_EQ(Resources::LoadJson("anim/deeper"), nullptr);
    EXPECT_TRUE(Log::Ring().Contains("nested deeper than 512"));
}

// List.json is well-formed JSON, so it is the array at its root that makes LoadPrefab refuse it.
// Path() gives the path as asked for, without the extension.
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

// Whole values are compared, at any depth. [1.0, 0, 2.0] matches the pair's [1, 0, 2] and becomes
// [5, 0, 6], while the counts 1 and 0 match no pair and stay. The Label object is matched as a
// whole before its members are, so its "bus" turns to 1 and its colour stays "#111111", although a
// colour pair is listed earlier. "tag" comes from the variant's own member, and "base" and
// "replace" do not appear in the result.
TEST(ResourcesTest, AVariantIsItsBaseWithTheListedValuesSwappedAndItsMembersSet) {
    TempAssetDir assets;
    assets.Write("Prefab/Shop/0.json", R"({"name": "shop0", "tag": "keep", "children": [
        {"name": "desk", "position": [1, 0, 2], "components": [{"type": "MeshRenderer", "color": "#111111"}]},
        {"name": "lamp", "position": [1.0, 0, 2.0], "color": "#111111", "count": 1},
        {"name": "sign", "components": [{"type": "Label", "color": "#111111", "bus": 0}], "count": 0}]})");
    assets.Write("Prefab/Shop/1.json", R"({"base": "Prefab/Shop/0", "tag": "set", "replace": [
        ["shop0", "shop1"],
        ["#111111", "#222222"],
        ["#111111", "#333333"],
        [[1, 0, 2], [5, 0, 6]],
        [{"type": "Label", "color": "#111111", "bus": 0}, {"type": "Label", "color": "#111111", "bus": 1}]]})");
    const auto doc = Resources::LoadJson("Prefab/Shop/1");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(*doc, nlohmann::json::parse(R"({"name": "shop1", "tag": "set", "children": [
        {"name": "desk", "position": [5, 0, 6], "components": [{"type": "MeshRenderer", "color": "#222222"}]},
        {"name": "lamp", "position": [5, 0, 6], "color": "#222222", "count": 1},
        {"name": "sign", "components": [{"type": "Label", "color": "#111111", "bus": 1}], "count": 0}]})"))
        << "numbers match by value, the first of two pairs wins, a swapped value is not looked into";
    EXPECT_EQ((*Resources::LoadJson("Prefab/Shop/0"))["name"], "shop0") << "the base is left as it was";
    const auto prefab = Resources::LoadPrefab("Prefab/Shop/1");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->Root().name, "shop1");
    ASSERT_EQ(prefab->Root().children.size(), 3u);
    // The prefab is built from the finished variant, so a component's parameters already hold the
    // swapped colour.
    EXPECT_EQ((*prefab->Root().children[0].components[0].params)["color"], "#222222");
}

// Unlike a bad pair, a base that cannot be had fails the whole variant. The four paths cover a
// cycle of two, a variant based on itself, a missing base and a base path that climbs out of the
// root. The log must name the asset that was asked for, not just its base.
TEST(ResourcesTest, AVariantWithoutItsBaseOrInACycleLogsAndGivesNull) {
    TempAssetDir assets;
    assets.Write("Prefab/A.json", R"({"base": "Prefab/B", "replace": []})");
    assets.Write("Prefab/B.json", R"({"base": "Prefab/A", "replace": []})");
    assets.Write("Prefab/Self.json", R"({"base": "Prefab/Self"})");
    assets.Write("Prefab/Orphan.json", R"({"base": "Prefab/None", "replace": [["a", "b"]]})");
    assets.Write("Prefab/Outside.json", R"({"base": "../secret"})");
    for (const char* path : {"Prefab/A", "Prefab/Self", "Prefab/Orphan", "Prefab/Outside"}) {
        Log::Ring().Clear();
        EXPECT_EQ(Resources::LoadPrefab(path), nullptr) << path;
        EXPECT_TRUE(Log::Ring().Contains(std::string("Asset \"") + path + "\"")) << path;
    }
}

// In the first variant only ["a", "x"] is a pair; a list of one, a bare string and a list of three
// are passed over, so "tag" stays "b". In the second, "replace" is an object and is ignored as a
// whole, which leaves a document equal to the base.
TEST(ResourcesTest, AVariantsMalformedPairsAreLoggedAndSkipped) {
    TempAssetDir assets;
    assets.Write("Prefab/0.json", R"({"name": "a", "tag": "b"})");
    assets.Write("Prefab/1.json",
                 R"({"base": "Prefab/0", "replace": [["a", "x"], ["b"], "b", ["b", "y", "z"]]})");
    assets.Write("Prefab/2.json", R"({"base": "Prefab/0", "replace": {"a": "x"}})");
    Log::Ring().Clear();
    const auto one = Resources::LoadJson("Prefab/1");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(*one, nlohmann::json::parse(R"({"name": "x", "tag": "b"})"));
    EXPECT_TRUE(Log::Ring().Contains("a \"replace\" entry is not a pair"));
    const auto two = Resources::LoadJson("Prefab/2");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(*two, *Resources::LoadJson("Prefab/0"));
    EXPECT_TRUE(Log::Ring().Contains("\"replace\" must be an array of pairs"));
}

}  // namespace
}  // namespace engine
