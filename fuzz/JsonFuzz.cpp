// Any bytes as a JSON asset: the game's parser accepts exactly what nlohmann's accepts and
// builds the identical document (value types and doubles' bits included), except that it
// refuses nesting deeper than its limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/assets/JsonParser.h"
#include "tests/support/IdenticalJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json ours = engine::JsonParser::Parse(text);
    const nlohmann::json library = nlohmann::json::parse(text, nullptr, false);
    if (ours.is_discarded() && !library.is_discarded() &&
        testing_support::JsonDepth(library) > engine::JsonParser::MaxDepth)
        return 0;
    if (!testing_support::IdenticalJson(ours, library)) std::abort();
    return 0;
}
