/*
 * Feeds argument lists to AppOptions::Parse and checks what comes back, without starting a game. A
 * parse ends in one of two ways: options is filled in, or it is empty and message and exitCode say
 * what to print and how to leave. Most tests walk a table of command lines and print the arguments
 * with a failure, since the rows have no names. The tests share no state, so they may run in any
 * order.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

// One accepted command line with the settings it must give. Each row states the defaults too, so a
// flag that disturbs a setting it has nothing to do with fails its row.
struct GoodLine {
    std::vector<std::string> args;
    bool headless;
    // Compared with FrameCount(), so --frames and --seconds are checked in the same unit: 30
    // seconds at 60 frames a second is 1800.
    int64_t frameCount;
    std::string savePath;
    uint64_t seed;
    std::string logLevel;
};

TEST(AppOptionsTest, GoodCommandLinesGiveTheirSettings) {
    const GoodLine cases[] = {
        {{}, false, AppOptions::DefaultFrames, "", 1, ""},
        {{"--headless"}, true, AppOptions::DefaultFrames, "", 1, ""},
        {{"--headless", "--frames", "120", "--save", "/tmp/p.db"}, true, 120, "/tmp/p.db", 1, ""},
        {{"--frames=0"}, false, 0, "", 1, ""},
        {{"--seconds", "30"}, false, 1800, "", 1, ""},
        {{"--seconds", "0.5"}, false, 30, "", 1, ""},
        {{"--seconds", "0.001"}, false, 1, "", 1, ""},  // any time at all is at least one frame
        {{"--seconds", "0"}, false, 0, "", 1, ""},
        {{"--seed", "0"}, false, AppOptions::DefaultFrames, "", 0, ""},
        {{"--seed", "18446744073709551615"}, false, AppOptions::DefaultFrames, "", UINT64_MAX, ""},
        {{"--seed", "010"}, false, AppOptions::DefaultFrames, "", 10, ""},  // decimal, not octal
        {{"--log-level", "debug"}, false, AppOptions::DefaultFrames, "", 1, "debug"},
        {{"--log-level=off", "--headless"}, true, AppOptions::DefaultFrames, "", 1, "off"},
        {{"--save", "saves with space/p.db"},
         false,
         AppOptions::DefaultFrames,
         "saves with space/p.db",
         1,
         ""},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const AppOptionsParse parse = AppOptions::Parse(c.args);
        // Has to be an ASSERT, because the lines below dereference options. A row that fails here
        // ends the test, and the rows after it are not tried.
        ASSERT_TRUE(parse.options) << parse.message;
        EXPECT_EQ(parse.options->headless, c.headless);
        // A length in seconds becomes whole frames: 0.5 gives 30, and 0.001 would be 0.06 of a
        // frame and is raised to 1. An exact 0 stays 0.
        EXPECT_EQ(parse.options->FrameCount(), c.frameCount);
        EXPECT_EQ(parse.options->savePath, c.savePath);
        // The row with UINT64_MAX needs all 64 bits kept; a seed passed through a signed integer
        // or a double on the way would not compare equal.
        EXPECT_EQ(parse.options->seed, c.seed);
        EXPECT_EQ(parse.options->logLevel, c.logLevel);
    }
}

// One refused command line. Where two flags clash, the row names the one the message has to
// mention.
struct BadLine {
    std::vector<std::string> args;
    std::string named;  ///< what the message must point at
};

// Either letter case of the x separates the numbers, and leading zeros are read as decimal, so
// "0800x0600" is 800 by 600.
TEST(AppOptionsTest, SizeIsReadAsWidthByHeight) {
    struct Case {
        const char* text;
        int width, height;
    };
    // The elements spell out Case because a bare braced list in a range-for has no type to deduce.
    for (const Case& c :
         {Case{"540x960", 540, 960}, Case{"64X16384", 64, 16384}, Case{"0800x0600", 800, 600}}) {
        SCOPED_TRACE(c.text);
        const AppOptionsParse parse = AppOptions::Parse({"--size", c.text});
        ASSERT_TRUE(parse.options) << parse.message;
        EXPECT_EQ(parse.options->windowWidth, c.width);
        EXPECT_EQ(parse.options->windowHeight, c.height);
    }
}

TEST(AppOptionsTest, BadCommandLinesExitWithCodeTwoAndShowTheUsage) {
    // The number rows sit just outside what fits: 18446744073709551616 is 2 to the 64th, one more
    // than a seed can hold, and must be refused instead of wrapping to 0.
    const BadLine cases[] = {
        {{"--frames", "10", "--seconds", "2"}, "--seconds"},
        {{"--bogus"}, "--bogus"},
        {{"stray"}, "stray"},
        {{"--frames"}, "--frames"},
        {{"--frames", "-5"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "1.5"}, "--frames"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--frames", "1", "--frames", "2"}, "--frames"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "1e300"}, "--seconds"},
        {{"--seed=-1"}, "--seed"},
        {{"--seed", "+3"}, "--seed"},
        {{"--seed", "0x10"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--size", "4294967360x960"}, "--size"},  // would wrap round to 64 wide
        {{"--size", "540x"}, "--size"},
        {{"--size", "540x 960"}, "--size"},
        {{"--size", "+540x960"}, "--size"},
        {{"--save", ""}, "--save"},
        {{"--log-level", "loud"}, "loud"},
        {{"--headless=maybe"}, "--headless"},
        {{"--ads", "sometimes"}, "--ads"},
        {{"--ads"}, "--ads"},
        {{"--script"}, "--script"},
        {{"--script", ""}, "--script"},
        {{"--autoplay", "--script", "s.txt"}, "--script"},
        {{"--replay", "r.replay"}, "needs --save PATH"},
        {{"--replay", "r.replay", "--save", "n.db", "--script", "s.txt"}, "--script"},
        {{"--replay", "r.replay", "--save", "n.db", "--autoplay"}, "--autoplay"},
        {{"--replay", "r.replay", "--save", "n.db", "--seed", "3"}, "takes seed from the file, not --seed"},
        {{"--replay", "r.replay", "--save", "n.db", "--frames", "3"}, "not --frames"},
        {{"--replay", "r.replay", "--save", "n.db", "--record", "x"}, "not --record"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const AppOptionsParse parse = AppOptions::Parse(c.args);
        // EXPECT is enough here, as exitCode and message can be read whether or not options is
        // set, so one bad row does not hide the others.
        EXPECT_FALSE(parse.options);
        EXPECT_EQ(parse.exitCode, 2);
        EXPECT_NE(parse.message.find(c.named), std::string::npos) << parse.message;
        EXPECT_NE(parse.message.find("Usage: cocoaloop"), std::string::npos) << parse.message;
    }
}

// The command line never says --headless, so the setting has to come from --replay. An output flag
// such as --dump-scene is still accepted beside it, unlike --seed, --frames or --record.
TEST(AppOptionsTest, AReplayRunsHeadlessWhatEverElseTheCommandLineSays) {
    const AppOptionsParse parse =
        AppOptions::Parse({"--replay", "r.replay", "--save", "n.db", "--dump-scene", "s.json"});
    ASSERT_TRUE(parse.options) << parse.message;
    EXPECT_TRUE(parse.options->headless);
    EXPECT_EQ(parse.options->replayPath, "r.replay");
    EXPECT_EQ(parse.options->dumpScenePath, "s.json");
}

TEST(AppOptionsTest, AdModeIsReadyUnlessAskedAndReadInAnyLetterCase) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "ready"},
        {{"--ads", "never"}, "never"},
        {{"--ads=INSTANT"}, "instant"},
        {{"--ads", "Ready"}, "ready"},
    };
    for (const auto& [args, mode] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const AppOptionsParse parse = AppOptions::Parse(args);
        ASSERT_TRUE(parse.options) << parse.message;
        // The stored word is lower case however it was typed: "INSTANT" comes back as "instant",
        // so it can be compared without folding case again.
        EXPECT_EQ(parse.options->adMode, mode);
    }
}

TEST(AppOptionsTest, HelpListsEveryFlagAndExitsWithCodeZero) {
    const AppOptionsParse parse = AppOptions::Parse({"--help"});
    // Help leaves options empty just as an error does; the exit code, 0 against 2, is what tells
    // the two apart.
    EXPECT_FALSE(parse.options);
    EXPECT_EQ(parse.exitCode, 0);
    // The list is kept by hand, so a new flag is checked here once its name is added.
    for (const char* flag : {"--headless", "--frames", "--seconds", "--save", "--seed", "--log-level",
                             "--script", "--ads", "--audio-out"})
        EXPECT_NE(parse.message.find(flag), std::string::npos) << flag;
}

}  // namespace
}  // namespace app
