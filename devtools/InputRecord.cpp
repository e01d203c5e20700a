/*
 * Writes a run's input as text and turns that text back into the same input. InputRecorder puts
 * down a header, then a line for each change or pointer event of a frame, then the end line. Parse
 * checks the text line by line and hands back a record only when the whole of it holds.
 * InputReplayer walks the parsed inputs in order and pushes each one into the input state through
 * Apply. The words and number formats of the writing and reading halves must change together.
 */
#include "devtools/InputRecord.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/FileBytes.h"
#include "engine/core/InputState.h"
#include "sdkbundle/AdManager.h"

namespace devtools {
namespace {

// Key sets travel in a uint32_t, so this must stay below 32: the shifts by KeyCount and by a key's
// index are undefined from the type's width on.
constexpr size_t KeyCount = static_cast<size_t>(engine::Key::Count);

/// Exact text of a float: C hex notation reads back bit for bit.
std::string Exact(double v) {
    return fmt::format("{:a}", v);
}

bool ReadFloat(const std::string& word, double& out) {
    // strtod reports an empty word by leaving end at its start, which the length check below would
    // take for success.
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    // The whole word must be used up, so "1.5x" fails, and the infinities and NaNs that strtod
    // accepts are refused.
    return end == word.c_str() + word.size() && std::isfinite(out);
}

bool ReadFloat(const std::string& word, float& out) {
    double d = 0.0;
    // Written from floats: a value that does not fit one is not ours.
    if (!ReadFloat(word, d) || std::abs(d) > 3.0e38) return false;
    // The bound above lies under the largest float (about 3.4e38), so this narrowing cannot
    // overflow.
    out = static_cast<float>(d);
    return true;
}

template <typename T>
bool ReadWhole(const std::string& word, T& out) {
    const char* end = word.data() + word.size();
    const auto [last, ec] = std::from_chars(word.data(), end, out);
    // from_chars skips no blanks and reports a value too large for T through ec; comparing last
    // with end refuses trailing text such as "12x".
    return !word.empty() && ec == std::errc() && last == end;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// These words go into the file as they are, so each must match one that ReadInput compares
// against.
const char* KindWord(RecordedInput::Kind kind) {
    switch (kind) {
        case RecordedInput::Kind::Down:
            return "down";
        case RecordedInput::Kind::Move:
            return "move";
        case RecordedInput::Kind::Up:
            return "up";
        case RecordedInput::Kind::Keys:
            return "keys";
        case RecordedInput::Kind::Ads:
            return "ads";
        case RecordedInput::Kind::Screen:
            return "screen";
        case RecordedInput::Kind::Dt:
            return "dt";
    }
    return "?";
}

/// Reads the input part of an "f FRAME KIND ..." line; the reason when it is bad.
std::string ReadInput(const std::vector<std::string>& w, RecordedInput& in) {
    using K = RecordedInput::Kind;
    if (w.size() < 3 || !ReadWhole(w[1], in.frame) || in.frame < 0) return "expects f FRAME KIND ...";
    const std::string& kind = w[2];
    // Shared by the four kinds that carry two numbers: "f", the frame, the kind, x and y make the
    // five words. On failure the input may be half filled, and Parse drops it.
    const auto point = [&](K k) -> std::string {
        in.kind = k;
        if (w.size() != 5 || !ReadFloat(w[3], in.x) || !ReadFloat(w[4], in.y))
            return fmt::format("{} expects two numbers", kind);
        return {};
    };
    if (kind == "down") return point(K::Down);
    if (kind == "move") return point(K::Move);
    if (kind == "up") return point(K::Up);
    if (kind == "screen") {
        const std::string e = point(K::Screen);
        if (e.empty() && !(in.x >= 1.0f && in.y >= 1.0f)) return "screen expects a positive size";
        return e;
    }
    if (kind == "keys") {
        in.kind = K::Keys;
        // Refuses bits that stand for no key: with four keys, 15 >> 4 is 0 and passes, while 16 >>
        // 4 is 1 and fails.
        if (w.size() != 4 || !ReadWhole(w[3], in.keys) || in.keys >> KeyCount != 0)
            return "keys expects a key set";
        return {};
    }
    if (kind == "ads") {
        in.kind = K::Ads;
        // ParseMode serves as a check here; the word itself is kept and handed on at replay.
        if (w.size() != 4 || !AdManager::ParseMode(w[3])) return "ads expects ready, never or instant";
        in.word = w[3];
        return {};
    }
    if (kind == "dt") {
        in.kind = K::Dt;
        if (w.size() != 4 || !ReadFloat(w[3], in.seconds) || !(in.seconds > 0.0 && in.seconds <= 1.0))
            return "dt expects a frame length of up to a second";
        return {};
    }
    return fmt::format("unknown input \"{}\"", kind);
}

}  // namespace

InputRecordLoad InputRecord::Load(const std::string& path) {
    engine::FileBytesRead read = engine::FileBytes::Read(path, MaxFileBytes);
    if (!read.bytes) return {std::nullopt, 0, std::move(read.error)};
    return Parse(*read.bytes);
}

InputRecordLoad InputRecord::Parse(std::string_view text) {
    InputRecord record;
    int number = 0;
    // number is captured by reference, so a failure carries the line reached at that moment.
    const auto fail = [&](std::string reason) {
        return InputRecordLoad{std::nullopt, number, std::move(reason)};
    };
    // Lines as a text editor shows them: a line may end in CR LF as well as LF.
    size_t start = 0;
    std::string line;
    const auto nextLine = [&]() {
        if (start >= text.size()) return false;
        size_t end = text.find('\n', start);
        // A last line without a line feed still counts. start then moves past the end of the text,
        // and the next call stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view view = text.substr(start, end - start);
        start = end + 1;
        if (!view.empty() && view.back() == '\r') view.remove_suffix(1);
        line.assign(view);
        return true;
    };
    if (!nextLine() || line != Magic) {
        number = 1;
        return fail(fmt::format("is not a cocoaloop record (the first line must be \"{}\")", Magic));
    }
    number = 1;
    bool seenSeed = false, seenEnd = false;
    while (nextLine()) {
        ++number;
        const std::vector<std::string> w = Words(line);
        // Blank lines and comments are skipped before the end check, so they may follow the end
        // line. Words are not empty, so reading the first letter is valid once w has one.
        if (w.empty() || w[0][0] == '#') continue;
        if (seenEnd) return fail("nothing may follow the end line");
        const std::string& head = w[0];
        // Header lines may come in any order, and a repeated one replaces the earlier value. Only
        // seed is required among them; the rest keep InputRecord's defaults.
        if (head == "seed") {
            if (w.size() != 2 || !ReadWhole(w[1], record.seed)) return fail("seed expects a whole number");
            seenSeed = true;
        } else if (head == "ads") {
            if (w.size() != 2 || !AdManager::ParseMode(w[1]))
                return fail("ads expects ready, never or instant");
            record.adMode = w[1];
        } else if (head == "screen") {
            if (w.size() != 3 || !ReadFloat(w[1], record.screen.x) || !ReadFloat(w[2], record.screen.y) ||
                !(record.screen.x >= 1.0f && record.screen.y >= 1.0f))
                return fail("screen expects a width and a height");
        } else if (head == "fresh") {
            if (w.size() != 2 || (w[1] != "0" && w[1] != "1")) return fail("fresh expects 0 or 1");
            record.freshSave = w[1] == "1";
        } else if (head == "f") {
            RecordedInput input;
            if (std::string reason = ReadInput(w, input); !reason.empty()) return fail(reason);
            // Equal frames are fine, as one frame can hold several inputs. The replayer moves a
            // single index forward and relies on this order.
            if (!record.inputs.empty() && input.frame < record.inputs.back().frame)
                return fail("frames must not go back");
            record.inputs.push_back(std::move(input));
        } else if (head == "end") {
            if (w.size() != 2 || !ReadWhole(w[1], record.frames) || record.frames < 0)
                return fail("end expects the frame count");
            // Frames count from 0, so "end 100" allows inputs up to frame 99.
            if (!record.inputs.empty() && record.inputs.back().frame >= record.frames)
                return fail("an input lies past the end");
            seenEnd = true;
        } else {
            return fail(fmt::format("unknown line \"{}\"", head));
        }
    }
    number = 0;
    if (!seenSeed) return fail("has no seed line");
    if (!seenEnd) return fail("is truncated: it has no end line (the recorded run did not finish)");
    return {std::move(record), 0, {}};
}

// screen_ starts as the header's size, so Frame writes a screen line only once the viewport
// differs from it.
InputRecorder::InputRecorder(const std::string& path, uint64_t seed, const std::string& adMode,
                             glm::vec2 screen, bool freshSave)
    : file_(path, std::ios::binary | std::ios::trunc), screen_(screen) {
    if (!file_) {
        problem_ = "cannot be written";
        return;
    }
    file_ << InputRecord::Magic << "\n"
          << "seed " << seed << "\n"
          << "ads " << adMode << "\n"
          << "screen " << Exact(screen.x) << " " << Exact(screen.y) << "\n"
          << "fresh " << (freshSave ? 1 : 0) << "\n";
}

void InputRecorder::Frame(int64_t frame, const engine::InputState& input, double dt, double fixedDt) {
    if (!file_) return;
    // Compared exactly, since any difference in length would change the replayed step.
    if (dt != fixedDt) file_ << "f " << frame << " dt " << Exact(dt) << "\n";
    if (input.screenSize != screen_) {
        screen_ = input.screenSize;
        file_ << "f " << frame << " screen " << Exact(screen_.x) << " " << Exact(screen_.y) << "\n";
    }
    uint32_t keys = 0;
    for (size_t k = 0; k < KeyCount; ++k)
        if (input.IsKeyDown(static_cast<engine::Key>(k))) keys |= 1u << k;
    // Written on change only, as the full set: keys 0 and 2 held give 1 + 4 = 5, and letting go of
    // key 0 then writes 4.
    if (keys != keys_) {
        keys_ = keys;
        file_ << "f " << frame << " keys " << keys << "\n";
    }
    // Written in queue order, which the replayer keeps when it pushes them back.
    for (const engine::PointerEvent& e : input.PendingPointers()) {
        const auto kind = e.phase == engine::PointerPhase::Down   ? RecordedInput::Kind::Down
                          : e.phase == engine::PointerPhase::Move ? RecordedInput::Kind::Move
                                                                  : RecordedInput::Kind::Up;
        file_ << "f " << frame << " " << KindWord(kind) << " " << Exact(e.position.x) << " "
              << Exact(e.position.y) << "\n";
    }
}

// Must be called in step with Frame: a line with a lower frame than the one before it makes Parse
// refuse the file.
void InputRecorder::AdMode(int64_t frame, const std::string& word) {
    if (file_) file_ << "f " << frame << " ads " << word << "\n";
}

// frames must be greater than the last frame that wrote an input, or Parse refuses the record.
bool InputRecorder::Finish(int64_t frames) {
    if (!file_) return false;
    file_ << "end " << frames << "\n";
    file_.flush();
    return static_cast<bool>(file_);
}

double InputReplayer::Apply(const RecordedInput& in, engine::InputState& input, double dt,
                            std::string* adMode) {
    using K = RecordedInput::Kind;
    switch (in.kind) {
        case K::Down:
            input.PushPointer({engine::PointerPhase::Down, {in.x, in.y}});
            break;
        case K::Move:
            input.PushPointer({engine::PointerPhase::Move, {in.x, in.y}});
            break;
        case K::Up:
            input.PushPointer({engine::PointerPhase::Up, {in.x, in.y}});
            break;
        case K::Keys:
            // Sets every key, held or not, so keys missing from the set are released.
            for (size_t k = 0; k < KeyCount; ++k)
                input.SetKey(static_cast<engine::Key>(k), (in.keys >> k) & 1u);
            break;
        case K::Ads:
            *adMode = in.word;
            break;
        case K::Screen:
            input.screenSize = {in.x, in.y};
            break;
        case K::Dt:
            // Replaces the length passed in; the other kinds return it unchanged, so a dt line
            // holds for the frame whatever inputs follow it.
            return in.seconds;
    }
    return dt;
}

}  // namespace devtools
