#include "devtools/Script.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempFolder.h"

namespace devtools {
namespace {

using Kind = ScriptCommand::Kind;

// One line of script and the command it must give; a value the command does not use is expected to
// be zero or empty.
struct GoodLine {
    std::string line;
    Kind kind;
    float x, y;
    double seconds;
    std::string text;
};

TEST(ScriptTest, GoodLinesGiveTheirCommands) {
    // Quotes keep spaces, even a trailing one, and may start in the middle of a word: a/"b c"/d is
    // a single argument. The ads mode is accepted in capitals and stored in lower case, though
    // command names themselves must be in lower case.
    const GoodLine cases[] = {
        {"wait 2", Kind::Wait, 0, 0, 2, ""},
        {"wait 0", Kind::Wait, 0, 0, 0, ""},
        {"  wait\t0.25  ", Kind::Wait, 0, 0, 0.25, ""},
        {"wait 1 # a comment after the command", Kind::Wait, 0, 0, 1, ""},
        {"wait 600000.25", Kind::Wait, 0, 0, 600000.25, ""},
        {"down 100 200", Kind::Down, 100, 200, 0, ""},
        {"drag -5 1e2", Kind::Drag, -5, 100, 0, ""},
        {"up", Kind::Up, 0, 0, 0, ""},
        {"stick 1 -1 0.5", Kind::Stick, 1, -1, 0.5f, ""},
        {"stick 0 0 0", Kind::Stick, 0, 0, 0, ""},
        {"walkto -19 -26.5", Kind::WalkToPoint, -19, -26.5f, 0, ""},
        {"tap UIRoot/normalCanvas/Win_BattleWindow/WorkerBtn", Kind::Tap, 0, 0, 0,
         "UIRoot/normalCanvas/Win_BattleWindow/WorkerBtn"},
        {"tap \"List_farmer/row1/bar/Btn/EmployBtn \"", Kind::Tap, 0, 0, 0,
         "List_farmer/row1/bar/Btn/EmployBtn "},
        {"tap a/\"b c\"/d", Kind::Tap, 0, 0, 0, "a/b c/d"},
        {"ads never", Kind::Ads, 0, 0, 0, "never"},
        {"ads INSTANT", Kind::Ads, 0, 0, 0, "instant"},
        {"quit", Kind::Quit, 0, 0, 0, ""},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptParse parse = Script::Parse(c.line);
        ASSERT_TRUE(parse.script) << parse.error;
        // Asserted, not just expected, because the next line indexes the first command.
        ASSERT_EQ(parse.script->commands.size(), 1u);
        const ScriptCommand& command = parse.script->commands[0];
        EXPECT_EQ(command.kind, c.kind);
        EXPECT_FLOAT_EQ(command.x, c.x);
        EXPECT_FLOAT_EQ(command.y, c.y);
        EXPECT_DOUBLE_EQ(command.seconds, c.seconds);
        EXPECT_EQ(command.text, c.text);
        EXPECT_EQ(command.line, 1);
    }
}

struct BadLine {
    std::string line;
    std::string reason;  ///< a part of the message
};

TEST(ScriptTest, BadLinesAreRejectedWithTheirReason) {
    // The strings with a NUL byte need the constructor that takes a length, as a plain literal
    // would be cut off at the NUL; the 7 for the first one counts six characters and the NUL. A
    // NUL is refused even inside a comment. One argument to walkto is read as a node and two as
    // coordinates, so "walkto 3" fails as a bad node.
    const BadLine cases[] = {
        {"jump", "unknown command \"jump\""},
        {"Wait 1", "unknown command"},
        {"wait", "wait takes 1 argument"},
        {"wait 1 2", "wait takes 1 argument"},
        {"wait soon", "\"soon\" is not a number"},
        {"wait -1", "0 seconds or more"},
        {"wait nan", "not a number"},
        {"wait inf", "not a number"},
        {"wait 1s", "not a number"},
        {"down 10", "down takes 2 arguments"},
        {"drag 1 2 3", "drag takes 2 arguments"},
        {"up now", "up takes 0 arguments"},
        {"quit 1", "quit takes 0 arguments"},
        {"stick 1 1", "stick takes 3 arguments"},
        {"stick 1.5 0 1", "-1 to 1"},
        {"stick 0 -1.01 1", "-1 to 1"},
        {"stick 0 1 -2", "0 seconds or more"},
        {"walkto 3", "bad node"},
        {"walkto 1 2 3", "walkto takes X Z"},
        {"walkto x 2", "\"x\" is not a number"},
        {"walkto @tree", "expected @name[i]"},
        {"walkto tree[0]", "expected @name[i]"},
        {"walkto @tree[]", "whole number"},
        {"walkto @tree[-1]", "whole number"},
        {"walkto @tree[1", "missing ]"},
        {"walkto @[0]", "empty name"},
        {"walkto @tree[0]x", "/child/path"},
        {"walkto @tree[0]/", "/child/path"},
        {"walkto @tree[0]/a//b", "empty child name"},
        {"walkto @tree[0]//b", "empty child name"},
        {std::string("wait 1\0", 7) + "5", "NUL byte"},
        {std::string("down 1 2\0", 9), "NUL byte"},
        {std::string("tap a\0b", 7), "NUL byte"},
        {std::string("# a comment\0", 12), "NUL byte"},
        {"tap \"UIRoot/Hire ", "a double quote is not closed"},
        {"walkto \"@tree[0]\" \"", "a double quote is not closed"},
        {"tap", "tap takes 1 argument"},
        {"ads", "ads takes 1 argument"},
        {"ads sometimes", "not ready, never or instant"},
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptParse parse = Script::Parse("wait 1\n\n# comment\n" + c.line + "\nwait 1\n");
        EXPECT_FALSE(parse.script);
        EXPECT_EQ(parse.errorLine, 4);
        EXPECT_NE(parse.error.find(c.reason), std::string::npos) << parse.error;
    }
}

TEST(ScriptTest, CommentsAndBlankLinesAreSkippedButCountForLineNumbers) {
    const ScriptParse parse = Script::Parse("# start\n\n   \nwait 1\r\n#wait 9\n  # indented comment\nquit");
    ASSERT_TRUE(parse.script) << parse.error;
    ASSERT_EQ(parse.script->commands.size(), 2u);
    EXPECT_EQ(parse.script->commands[0].line, 4);
    EXPECT_EQ(parse.script->commands[1].line, 7);
    EXPECT_EQ(parse.script->commands[1].kind, Kind::Quit);
}

TEST(ScriptTest, EmptyScriptHasNoCommands) {
    for (const char* text : {"", "\n", "# only a comment\n"}) {
        const ScriptParse parse = Script::Parse(text);
        // No commands is a valid result, distinct from a failed parse, which leaves the script
        // unset.
        ASSERT_TRUE(parse.script) << text;
        EXPECT_TRUE(parse.script->commands.empty());
    }
}

TEST(ScriptTest, NodeReferencesNameANodeItsIndexAndAPathBelow) {
    struct Case {
        std::string text;
        std::string name;
        int index;
        std::string childPath;
    };
    // Parentheses belong to the name, the index may have several digits, and the child path is
    // kept without its leading slash.
    const Case cases[] = {
        {"@cocoaBase(Clone)[0]", "cocoaBase(Clone)", 0, ""},
        {"@cocoaBase(Clone)[12]/Unlock", "cocoaBase(Clone)", 12, "Unlock"},
        {"@Char(Clone)[0]/BoxSum/woodBacket", "Char(Clone)", 0, "BoxSum/woodBacket"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto ref = Script::ParseNodeRef(c.text);
        ASSERT_TRUE(ref);
        EXPECT_EQ(ref->name, c.name);
        EXPECT_EQ(ref->index, c.index);
        EXPECT_EQ(ref->childPath, c.childPath);
    }
}

TEST(ScriptTest, AFileThatCannotBeReadIsAnErrorWithoutALine) {
    testing_support::TempFolder folder;
    const ScriptParse missing = Script::Load((folder / "absent.txt").string());
    EXPECT_FALSE(missing.script);
    EXPECT_EQ(missing.errorLine, 0);
    EXPECT_FALSE(missing.error.empty());

    // A folder opens like a file on Linux but reads as nothing: it must not pass for an empty script.
    const ScriptParse folderAsScript = Script::Load(folder.Path().string());
    EXPECT_FALSE(folderAsScript.script);
    EXPECT_EQ(folderAsScript.errorLine, 0);
    EXPECT_FALSE(folderAsScript.error.empty());

    // The counterpart to the failures above: a readable file goes through the same parser and
    // gives both of its commands.
    testing_support::WriteFile(folder / "s.txt", "wait 1\nstick 0 1 2\n");
    const ScriptParse loaded = Script::Load((folder / "s.txt").string());
    ASSERT_TRUE(loaded.script) << loaded.error;
    EXPECT_EQ(loaded.script->commands.size(), 2u);
}

TEST(ScriptTest, AFileLargerThanSixteenMegabytesOrOneThatIsNoRegularFileIsRefusedUnread) {
    testing_support::TempFolder folder;
    // Blank lines only: were it read, it would be a valid empty script.
    testing_support::WriteFile(folder / "big.txt", std::string(Script::MaxFileBytes + 1, '\n'));
    // Both pairs must have the same type to form one list, which is why the device path is wrapped
    // in a std::string. That device never reaches an end, so the refusal has to come before any
    // attempt to read it whole.
    for (const auto& [path, reason] : {std::pair{(folder / "big.txt").string(), "is larger than 16 MB"},
                                       std::pair{std::string("/dev/zero"), "is not a regular file"}}) {
        SCOPED_TRACE(path);
        const ScriptParse parse = Script::Load(path);
        EXPECT_FALSE(parse.script);
        EXPECT_EQ(parse.errorLine, 0);
        // Compares the whole message, where the parser tests look only for a part of it.
        EXPECT_EQ(parse.error, reason);
    }
    // The limit is inclusive: a file of exactly MaxFileBytes is still read, and one byte more is
    // refused.
    testing_support::WriteFile(folder / "limit.txt", std::string(Script::MaxFileBytes, '\n'));
    EXPECT_TRUE(Script::Load((folder / "limit.txt").string()).script);
}

}  // namespace
}  // namespace devtools
