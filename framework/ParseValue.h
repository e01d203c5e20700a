/*
 * Turns the text of a table cell into a typed value, with the reader chosen at compile time from
 * T. ParseValue deals with empty cells and strings itself, trims the rest and passes it to a
 * reader that returns a value or fills in an error text, which ends up in a single log line.
 * Numbers must use up the whole trimmed text, so trailing characters are a failure and not
 * ignored.
 */
#pragma once
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "framework/EnumNames.h"
#include "framework/StringUtil.h"

namespace parse_value_detail {

template <typename T>
std::optional<T> Integral(const std::string& text, std::string& error) {
    T value{};
    const char* end = text.data() + text.size();
    // from_chars takes a minus sign but no plus sign, so one leading plus is skipped. "+12" gives
    // 12, "12.0" stops at the dot and is not an integer, and a lone "+" leaves nothing to read.
    const char* first = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    auto [ptr, ec] = std::from_chars(first, end, value);
    if (ec == std::errc::result_out_of_range)
        error = "out of range";
    else if (ec != std::errc() || ptr != end)
        error = "not an integer";
    else
        return value;
    return std::nullopt;
}

inline std::optional<float> Float(const std::string& text, std::string& error) {
    if (text == "0") return 0.0f;
    // strtof signals a range error through errno and does not reset it on success, so a stale
    // ERANGE would reject a good number.
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // The second test catches empty text, where the start and the end of the string are the same
    // place.
    if (end != text.c_str() + text.size() || end == text.c_str())
        error = "not a number";
    else if (errno == ERANGE)
        error = "out of range";
    else
        return value;
    return std::nullopt;
}

inline std::optional<bool> Bool(const std::string& text, std::string& error) {
    const std::string lower = StringUtil::ToLower(text);
    if (lower == "true") return true;
    if (lower == "false") return false;
    error = "not a boolean";
    return std::nullopt;
}

}  // namespace parse_value_detail

/// Parses a table cell as T: an empty cell gives T's default, otherwise the trimmed text is
/// read (enumerations by name ignoring case, strings as is, floats, ints, bools, 64-bit ints).
/// A failure logs "ParseValue type:..., value:..., failed: ..." and gives nothing.
template <typename T>
std::optional<T> ParseValue(const std::string& cell) {
    // An empty cell counts as success: the result holds a value, unlike the empty optional of a
    // failure.
    if (cell.empty()) return T{};
    if constexpr (std::is_same_v<T, std::string>) {
        return cell;
    } else {
        const std::string text = StringUtil::Trim(cell);
        std::string error;
        std::optional<T> out;
        if constexpr (std::is_enum_v<T>) {
            out = EnumFromName<T>(text);
            if (!out) error = "no such enumerator";
        } else if constexpr (std::is_same_v<T, bool>) {
            out = parse_value_detail::Bool(text, error);
        } else if constexpr (std::is_same_v<T, float>) {
            // A cell that trims to nothing still reads as 0 for a float, while for an int or a
            // bool the same cell is a logged failure.
            if (text.empty()) return 0.0f;
            out = parse_value_detail::Float(text, error);
        } else {
            static_assert(std::is_same_v<T, int> || std::is_same_v<T, int64_t>, "unsupported cell type");
            out = parse_value_detail::Integral<T>(text, error);
        }
        if (!out)
            engine::Log::Errorf("ParseValue type:{0}, value:{1}, failed: {2}", engine::TypeNameOf<T>(), cell,
                                error);
        return out;
    }
}
