/*
 * Checks the conversion of table cells to typed values. The result is an optional: an empty cell
 * gives the type's default, while text that cannot be converted gives no value and logs the
 * reason.
 */
#include "framework/ParseValue.h"

#include <gtest/gtest.h>

#include "framework/RefShop.h"
#include "support/LogCapture.h"

namespace {

TEST(ParseValueTest, EmptyCellsGiveTheTypeDefault) {
    EXPECT_EQ(ParseValue<int>(""), 0);
    EXPECT_EQ(ParseValue<std::string>(""), "");
    EXPECT_EQ(ParseValue<float>(""), 0.0f);
    EXPECT_EQ(ParseValue<bool>(""), false);
    EXPECT_EQ(ParseValue<UnLockType>(""), UnLockType::None);
}

TEST(ParseValueTest, TrimmedTextIsParsedByTargetType) {
    EXPECT_EQ(ParseValue<int>(" 42 "), 42);
    EXPECT_EQ(ParseValue<int>("-7"), -7);
    // Too large for 32 bits, so the wide type needs its own parse.
    EXPECT_EQ(ParseValue<int64_t>("8000000000"), 8000000000LL);
    EXPECT_FLOAT_EQ(*ParseValue<float>("0.25"), 0.25f);
    EXPECT_EQ(ParseValue<float>("0"), 0.0f);
    EXPECT_EQ(ParseValue<bool>("True"), true);
    EXPECT_EQ(ParseValue<UnLockType>("gold"), UnLockType::Gold);
    // Strings are the exception to trimming: their spaces are kept.
    EXPECT_EQ(ParseValue<std::string>(" as is "), " as is ");
}

TEST(ParseValueTest, FailuresLogAndGiveNothing) {
    // In turn: trailing letters, a number above the int limit 2147483647, and a lone space, which
    // is not an empty cell and so fails instead of giving 0.
    const char* cells[] = {"12x", "3000000000", " "};
    for (const char* cell : cells) {
        engine::Log::Ring().Clear();
        EXPECT_FALSE(ParseValue<int>(cell).has_value()) << cell;
        EXPECT_TRUE(Logged(std::string("ParseValue type:int, value:") + cell + ", failed: ")) << cell;
    }
    EXPECT_FALSE(ParseValue<UnLockType>("Diamond").has_value());
    EXPECT_FALSE(ParseValue<bool>("yes").has_value());
    EXPECT_FALSE(ParseValue<float>("1.5.2").has_value());
}

}  // namespace
