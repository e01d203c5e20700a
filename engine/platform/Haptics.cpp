#include "engine/platform/Haptics.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {
std::function<void(int)>& Sink() {
    static std::function<void(int)> sink;
    return sink;
}
}  // namespace

void Haptics::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    if (Sink()) {
        Sink()(milliseconds);
        return;
    }
#ifdef __EMSCRIPTEN__
    // Browsers without the API (desktop Safari, iOS) have no navigator.vibrate: nothing happens.
    // The test is written with != (typeof always gives a string): the C++ formatter splits a
    // strict !== into "!= =", which no longer parses as script.
    EM_ASM(
        {
            if (typeof navigator != "undefined" && navigator.vibrate) navigator.vibrate($0);
        },
        milliseconds);
#endif
}

void Haptics::SetSink(std::function<void(int)> sink) {
    Sink() = std::move(sink);
}

}  // namespace engine
