/*
 * Turns script text into a list of checked commands, or into the first error with its line number.
 * Loading reads the file's bytes and hands them to the parser, which takes one line at a time: it
 * cuts the comment, splits the rest into words and lets the first word choose how the others are
 * checked. Nothing is run here and no scene is looked up, so a node reference that parses may
 * still name no node. One bad line discards the commands gathered before it.
 */
#include "devtools/Script.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/core/FileBytes.h"
#include "sdkbundle/AdManager.h"

namespace devtools {
namespace {

// Words split at spaces; a word in double quotes keeps its spaces (node names may end with
// one, as the staff rows' hire button does). Nothing when a quote is left open: where the
// word was meant to end is anybody's guess.
std::optional<std::vector<std::string>> Words(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    // `any` records that a quote was seen in the current word, so that "" counts as an empty word
    // instead of vanishing.
    bool quoted = false, any = false;
    for (char c : line) {
        // A quote only switches the mode and does not end the word: a"b c"d is the single word ab
        // cd.
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            // In a run of spaces the second one finds `word` empty and `any` false, so no empty
            // word is added. A carriage return before the line break counts as space here too.
            if (any || !word.empty()) words.push_back(std::move(word));
            word.clear();
            any = false;
        } else {
            word += c;
        }
    }
    if (quoted) return std::nullopt;
    if (any || !word.empty()) words.push_back(std::move(word));
    return words;
}

// Finite decimal numbers only: "nan" and "inf" would stall or fling the joystick. The whole
// word must be read, so that nothing after a zero byte inside it passes unseen.
std::optional<double> Number(const std::string& word) {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // An empty word needs its own test, since there the end pointer equals both the start and the
    // end of the text. The 1e9 limit keeps the later casts to float finite.
    if (end == word.c_str() || end != word.c_str() + word.size() || !std::isfinite(value) ||
        std::fabs(value) > 1e9)
        return std::nullopt;
    return value;
}

// Holds either a command or the reason there is none; `error` is read only when `command` is
// empty.
struct LineResult {
    std::optional<ScriptCommand> command;
    std::string error;
};

LineResult Fail(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

// `count` numbers from words[1..]; the reason names the first word that is not one.
bool Numbers(const std::vector<std::string>& words, std::vector<double>& out, std::string& reason) {
    // Starts at 1 because words[0] is the verb. Values are appended, so `out` must come in empty
    // for its indexes to match the arguments.
    for (size_t i = 1; i < words.size(); ++i) {
        const auto n = Number(words[i]);
        if (!n) {
            reason = fmt::format("\"{}\" is not a number", words[i]);
            return false;
        }
        out.push_back(*n);
    }
    return true;
}

// Needs at least one word, as words[0] is read unchecked. Each branch checks the argument count
// before it converts or indexes anything, which is what guarantees that n[0] to n[2] exist. The
// line number is left for the caller to fill in.
LineResult ParseLine(const std::vector<std::string>& words) {
    const std::string& verb = words[0];
    const size_t args = words.size() - 1;
    // Gives an empty string when the count fits, otherwise the message: "wait 1 2" yields "wait
    // takes 1 argument (seconds), not 2".
    auto expect = [&](size_t n, const char* usage) -> std::string {
        if (args == n) return {};
        return fmt::format("{} takes {} argument{} ({}), not {}", verb, n, n == 1 ? "" : "s", usage, args);
    };
    ScriptCommand c;
    std::vector<double> n;
    std::string reason;
    if (verb == "wait") {
        if (auto e = expect(1, "seconds"); !e.empty()) return Fail(e);
        if (!Numbers(words, n, reason)) return Fail(reason);
        if (n[0] < 0.0) return Fail("wait needs 0 seconds or more");
        c.kind = ScriptCommand::Kind::Wait;
        c.seconds = n[0];
    } else if (verb == "down" || verb == "drag") {
        if (auto e = expect(2, "X Y"); !e.empty()) return Fail(e);
        if (!Numbers(words, n, reason)) return Fail(reason);
        c.kind = verb == "down" ? ScriptCommand::Kind::Down : ScriptCommand::Kind::Drag;
        c.x = static_cast<float>(n[0]);
        c.y = static_cast<float>(n[1]);
    } else if (verb == "up" || verb == "quit") {
        if (auto e = expect(0, "none"); !e.empty()) return Fail(e);
        c.kind = verb == "up" ? ScriptCommand::Kind::Up : ScriptCommand::Kind::Quit;
    } else if (verb == "stick") {
        if (auto e = expect(3, "DX DY seconds"); !e.empty()) return Fail(e);
        if (!Numbers(words, n, reason)) return Fail(reason);
        // Each axis is limited by itself, so 1 1 passes although its length is about 1.41.
        if (std::fabs(n[0]) > 1.0 || std::fabs(n[1]) > 1.0)
            return Fail("stick deflection must lie in -1 to 1");
        if (n[2] < 0.0) return Fail("stick needs 0 seconds or more");
        c.kind = ScriptCommand::Kind::Stick;
        c.x = static_cast<float>(n[0]);
        c.y = static_cast<float>(n[1]);
        c.seconds = n[2];
    } else if (verb == "walkto") {
        // The argument count picks the form: one word is a node reference, two are ground
        // coordinates. A reference with a space in its name must be quoted as a whole, or it
        // splits in two and is refused as a number.
        if (args == 1) {
            auto node = Script::ParseNodeRef(words[1], &reason);
            if (!node) return Fail(reason);
            c.kind = ScriptCommand::Kind::WalkToNode;
            c.node = std::move(*node);
        } else if (args == 2) {
            if (!Numbers(words, n, reason)) return Fail(reason);
            c.kind = ScriptCommand::Kind::WalkToPoint;
            c.x = static_cast<float>(n[0]);
            c.y = static_cast<float>(n[1]);
        } else {
            return Fail(fmt::format("walkto takes X Z or @name[i], not {} arguments", args));
        }
    } else if (verb == "tap") {
        if (auto e = expect(1, "interface path"); !e.empty()) return Fail(e);
        c.kind = ScriptCommand::Kind::Tap;
        c.text = words[1];
    } else if (verb == "ads") {
        if (auto e = expect(1, "ready, never or instant"); !e.empty()) return Fail(e);
        const auto mode = AdManager::ParseMode(words[1]);
        if (!mode) return Fail(fmt::format("ads mode \"{}\" is not ready, never or instant", words[1]));
        c.kind = ScriptCommand::Kind::Ads;
        // Stores the ad manager's own name for the parsed mode, not the word as typed.
        c.text = AdManager::ModeName(*mode);
    } else {
        return Fail(fmt::format("unknown command \"{}\"", verb));
    }
    return {c, {}};
}

}  // namespace

// Cuts the text at the first [ and the first ] after it, so a name cannot contain [. In
// "@work[2]/a" these sit at 5 and 7, giving name "work", index 2 and child path "a". `reason` may
// be null and is written only on failure.
std::optional<ScriptNodeRef> Script::ParseNodeRef(std::string_view text, std::string* reason) {
    auto fail = [&](const std::string& why) -> std::optional<ScriptNodeRef> {
        if (reason) *reason = fmt::format("bad node \"{}\": {}", text, why);
        return std::nullopt;
    };
    if (text.empty() || text[0] != '@') return fail("expected @name[i]");
    const size_t open = text.find('[');
    if (open == std::string_view::npos) return fail("expected @name[i]");
    const size_t close = text.find(']', open);
    if (close == std::string_view::npos) return fail("missing ]");
    ScriptNodeRef ref;
    ref.name = std::string(text.substr(1, open - 1));
    if (ref.name.empty()) return fail("empty name");
    const std::string_view digits = text.substr(open + 1, close - open - 1);
    // Six digits at most keeps the index within 999999, which fits an int, so the conversion below
    // cannot overflow. The digit test also rules out a sign.
    if (digits.empty() || digits.size() > 6) return fail("index must be a whole number");
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return fail("index must be a whole number");
    ref.index = std::atoi(std::string(digits).c_str());
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
        if (rest[0] != '/' || rest.size() == 1) return fail("expected /child/path after ]");
        ref.childPath = std::string(rest.substr(1));
        // A slash at either end or two in a row would leave a child without a name.
        if (ref.childPath.front() == '/' || ref.childPath.back() == '/' ||
            ref.childPath.find("//") != std::string::npos)
            return fail("empty child name");
    }
    return ref;
}

ScriptParse Script::Parse(std::string_view text) {
    Script script;
    int lineNumber = 0;
    size_t start = 0;
    // With no line break left, `end` becomes the text's size and `start` lands one past it, which
    // ends the loop. Empty text, or text ending in a line break, gets one last blank pass that
    // adds nothing.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        start = end + 1;
        // A zero byte is no text: whatever follows it would be read differently by every tool.
        if (line.find('\0') != std::string_view::npos)
            return {std::nullopt, lineNumber, "a NUL byte in the line"};
        // The cut comes before quotes are read, so a # between quotes starts a comment as well.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::optional<std::vector<std::string>> words = Words(line);
        if (!words) return {std::nullopt, lineNumber, "a double quote is not closed"};
        if (words->empty()) continue;
        LineResult result = ParseLine(*words);
        if (!result.command) return {std::nullopt, lineNumber, result.error};
        // The line is counted over the whole text, blank and comment lines included, so it matches
        // what an editor shows.
        result.command->line = lineNumber;
        script.commands.push_back(std::move(*result.command));
    }
    return {std::move(script), 0, {}};
}

ScriptParse Script::Load(const std::string& path) {
    engine::FileBytesRead read = engine::FileBytes::Read(path, MaxFileBytes);
    if (!read.bytes) return {std::nullopt, 0, std::move(read.error)};
    return Parse(*read.bytes);
}

}  // namespace devtools
