#pragma once
#include <string>
#include <string_view>
#include <vector>

/// Text helpers of the table loader and the value parser.
class StringUtil {
public:
    /// Pieces between separators; "" gives one empty piece, "a\t" gives "a" and "".
    static std::vector<std::string> Split(std::string_view text, char separator);
    /// `text` without leading and trailing white space.
    static std::string Trim(std::string_view text);
    /// ASCII lower case.
    static std::string ToLower(std::string_view text);
};
