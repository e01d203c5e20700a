// Script text as a hand or a tool may write it: every byte string must parse or be refused
// with a line number, and never crash, hang or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "devtools/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const devtools::ScriptParse parse = devtools::Script::Parse(text);
    if (parse.script) {
        // Every command of a good script holds values its runner can use as they are.
        for (const devtools::ScriptCommand& c : parse.script->commands)
            if (c.line < 1 || c.seconds < 0.0 || c.seconds > 1e9) std::abort();
    } else if (parse.errorLine < 1 || parse.error.empty()) {
        std::abort();  // a bad line is always named
    }
    (void)devtools::Script::ParseNodeRef(text);
    return 0;
}
