/*
 * Stateless text helpers that build new strings, so a result outlives the text it was cut from.
 */
#include "framework/StringUtil.h"

#include <cctype>

std::vector<std::string> StringUtil::Split(std::string_view text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // The rest after the last separator is added even when empty, so n separators give n +
            // 1 pieces.
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string StringUtil::Trim(std::string_view text) {
    // The cast matters: a negative char passed to isspace is undefined behaviour.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    size_t b = 0, e = text.size();
    while (b < e && space(text[b])) ++b;
    while (e > b && space(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

std::string StringUtil::ToLower(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
