#include "engine/assets/JsonParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/IdenticalJson.h"

namespace engine {
namespace {

using nlohmann::json;
using testing_support::IdenticalJson;

json LibraryParse(const std::string& text) {
    return json::parse(text, nullptr, false);
}

TEST(JsonParserTest, ReadsWhatTheLibraryReadsValueForValue) {
    const std::string cases[] = {
        "{}",
        "[]",
        "[[[]], {}]",
        "\t\r\n[ 1 ,\n2 ]\n",
        "null",
        "true",
        "false",
        "\"text\"",
        // Number types: unsigned without sign, signed with one, floating with a fraction or an
        // exponent, floating once past 64 bits; "-0" is the integer 0.
        "0",
        "-0",
        "5",
        "-5",
        "5.0",
        "-0.0",
        "1e5",
        "1E-5",
        "2.5e+3",
        "0.1",
        "123456.789e-2",
        "18446744073709551615",
        "18446744073709551616",
        "9223372036854775807",
        "-9223372036854775808",
        "-9223372036854775809",
        "1e-400",
        "4.9e-324",
        "1.7976931348623157e308",
        // Strings: escapes, surrogate pairs, an escaped NUL, UTF-8 as it stands.
        R"("a\"b\\c\/d\b\f\n\r\t")",
        R"("\u00e9\u20AC\ud83d\ude00")",
        R"("\u0000x")",
        "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"",
        // The last of two equal keys wins, whatever it holds.
        R"({"a": 1, "b": [2], "a": {"c": null}})",
        R"({"a": [1, 2], "a": 3})",
        // A byte order mark may open the text.
        "\xef\xbb\xbf{\"k\": 1}",
        // A NUL byte ends the text like its end: what follows is not read.
        std::string("[1]\0x", 5),
        std::string("2 \0", 3),
    };
    for (const std::string& text : cases) {
        const json ours = JsonParser::Parse(text);
        EXPECT_FALSE(ours.is_discarded()) << text;
        EXPECT_TRUE(IdenticalJson(ours, LibraryParse(text))) << text << " read as " << ours.dump();
    }
}

TEST(JsonParserTest, RefusesWhatTheLibraryRefuses) {
    const std::string cases[] = {
        "",
        " ",
        "-",
        "+1",
        "01",
        "1.",
        ".5",
        "1e",
        "1e+",
        "1e400",
        "-1e400",
        "0x10",
        "[1,]",
        "[1 2]",
        R"({"a":1,})",
        R"({"a" 1})",
        "{1:2}",
        "{\"a\":}",
        "[",
        "{",
        "]",
        "tru",
        "true1",
        "nul",
        "{} x",
        "/*c*/1",
        R"("\x")",
        R"("\u12")",
        R"("\ud83d")",
        R"("\ud83dx")",
        R"("\ud83d\u0041")",
        R"("\ude00")",
        "\"a\x01\"",
        "\"unterminated",
        "\"\xc0\xaf\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xe2\x82\"",
        "\xef\xbb{}",
        std::string("[\0]", 3),
        std::string("\0", 1),
        std::string("\"a\0\"", 4),
    };
    for (const std::string& text : cases) {
        EXPECT_TRUE(LibraryParse(text).is_discarded()) << "the library reads " << text;
        EXPECT_TRUE(JsonParser::Parse(text).is_discarded()) << text;
    }
}

TEST(JsonParserTest, ReadsEveryAssetAsTheLibraryDoes) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(COCOA_ASSET_DIR)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_TRUE(IdenticalJson(JsonParser::Parse(text.str()), LibraryParse(text.str()))) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0);
}

TEST(JsonParserTest, NestingIsReadUpToTheLimitAndRefusedBeyondWithoutADeepStack) {
    const auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const json deepest = JsonParser::Parse(nested(JsonParser::MaxDepth));
    ASSERT_TRUE(deepest.is_array());
    EXPECT_EQ(testing_support::JsonDepth(deepest), JsonParser::MaxDepth);
    EXPECT_TRUE(JsonParser::Parse(nested(JsonParser::MaxDepth + 1)).is_discarded());
    EXPECT_TRUE(JsonParser::Parse(R"({"a": )" + nested(JsonParser::MaxDepth) + "}").is_discarded());
    // Far beyond the limit, as a hostile file might nest: refused at the limit, no recursion.
    EXPECT_TRUE(JsonParser::Parse(std::string(1000000, '[')).is_discarded());
}

}  // namespace
}  // namespace engine
