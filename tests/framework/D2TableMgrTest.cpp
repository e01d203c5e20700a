/*
 * Feeds small tab-separated texts to LoadTable and checks the rows and the log. The first line is
 * free text, the second names the columns, and the rest are rows keyed by their first cell. Faulty
 * input gives fewer rows or an empty table plus a log entry, not a failure.
 */
#include "framework/D2TableMgr.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

namespace {

class D2TableMgrTest : public ::testing::Test {
protected:
    // The log ring is shared, so entries from an earlier test could satisfy a Logged check.
    void SetUp() override { engine::Log::Ring().Clear(); }
};

TEST_F(D2TableMgrTest, RowsAreKeyedByTheirFirstCellWithTrimmedColumnNames) {
    const auto t =
        D2TableMgr::LoadTable("desc line\n ItemId \tUnLockType\tParam\n1\tGold\t100\n2\tTask\t3\n", "shop");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t.at("1").at("ItemId"), "1");
    EXPECT_EQ(t.at("1").at("UnLockType"), "Gold");
    EXPECT_EQ(t.at("2").at("Param"), "3");
}

TEST_F(D2TableMgrTest, BrokenRowsAreSkippedOrPaddedAsTheFormatSays) {
    struct Case {
        const char* name;
        const char* body;  // appended after the two header lines
        size_t rows;
        const char* log;  // expected log fragment, or empty
    };
    const Case cases[] = {
        {"blank line skipped silently", "1\ta\tb\n   \n2\tc\td\n", 2, ""},
        {"one-cell row", "1\ta\tb\n7\n", 1, "这是一个空行,表:t , 行:4"},
        {"missing cells read empty", "1\ta\n", 1, ""},
        {"crlf line ends", "1\ta\tb\r\n", 1, ""},
        {"repeated key keeps the first", "1\ta\tb\n1\tx\ty\n", 1, "repeated key 1"},
    };
    for (const auto& c : cases) {
        engine::Log::Ring().Clear();
        const auto t = D2TableMgr::LoadTable(std::string("free\nId\tA\tB\n") + c.body, "t");
        EXPECT_EQ(t.size(), c.rows) << c.name;
        if (*c.log) {
            EXPECT_TRUE(Logged(c.log)) << c.name;
        }
        if (!t.empty()) {
            // A short row still has an entry for all three columns, so callers can look up a
            // column by name without checking first.
            EXPECT_EQ(t.begin()->second.size(), 3u) << c.name;
            EXPECT_EQ(t.begin()->second.at("A"), "a") << c.name;
        }
    }
    const auto padded = D2TableMgr::LoadTable("free\nId\tA\tB\n1\ta\n", "t");
    EXPECT_EQ(padded.at("1").at("B"), "");
    // The carriage return must not stick to the last cell or to the last column name, or looking
    // up "B" would fail.
    const auto crlf = D2TableMgr::LoadTable("free\r\nId\tA\tB\r\n1\ta\tb\r\n", "t");
    EXPECT_EQ(crlf.at("1").at("B"), "b");
}

TEST_F(D2TableMgrTest, ATableWithoutColumnNamesIsEmptyAndLogged) {
    struct Case {
        const char* text;
        const char* log;
    };
    // Two different failures: a text with no second line at all, and a second line that is there
    // but holds no names.
    const Case cases[] = {
        {"only a description", "ParseTable fieldCnt null(fieldLine: 2), name: t"},
        {"", "ParseTable fieldCnt null(fieldLine: 2), name: t"},
        {"free\n  \n1\ta\n", "ParseTable fieldCnt <= 0, name:t"},
        {"free\n\t\t\n1\ta\n", "ParseTable fieldCnt <= 0, name:t"},
    };
    for (const auto& c : cases) {
        engine::Log::Ring().Clear();
        EXPECT_TRUE(D2TableMgr::LoadTable(c.text, "t").empty()) << c.text;
        EXPECT_TRUE(Logged(c.log)) << c.text;
    }
}

TEST_F(D2TableMgrTest, ASingleColumnTableKeepsItsOneCellRows) {
    // With a single column, a one-cell row is complete and must not be taken for an empty one.
    const auto t = D2TableMgr::LoadTable("free\nId\n5\n6\n", "t");
    EXPECT_EQ(t.size(), 2u);
    EXPECT_FALSE(Logged("这是一个空行"));
}

}  // namespace
