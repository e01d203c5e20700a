#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string_view>

namespace engine {

/// Reads JSON text into nlohmann's document type about three times as fast as the library's own
/// parser (which spends most of a world's start reading its prefabs): one pass over the bytes
/// with no token buffer, numbers converted in place, containers filled where they stand.
/// It accepts exactly what `nlohmann::json::parse(text, nullptr, false)` accepts and builds the
/// same document, value types included ("5" unsigned, "-5" signed, "5.0" floating, the last of
/// two equal keys kept; a number too large for a double is refused; a NUL byte ends the text):
/// a test and a fuzz target compare the two on every input. One difference by design: arrays
/// and objects nested deeper than MaxDepth are refused (the library takes any depth).
class JsonParser {
public:
    /// The deepest nesting of arrays and objects read (the assets go to about 30).
    static constexpr size_t MaxDepth = 512;

    /// The document of `text`, or a discarded value (`is_discarded()`) when it is not JSON.
    static nlohmann::json Parse(std::string_view text);
};

}  // namespace engine
