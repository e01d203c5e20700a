// The browser side of Haptics: the Vibration API, where the browser has one.
#include <emscripten.h>

#include "engine/platform/Haptics.h"

namespace engine {

void Haptics::DeviceVibrate(int milliseconds) {
    // Browsers without the API (desktop Safari, iOS) have no navigator.vibrate: nothing happens.
    // clang-format off
    EM_ASM({
        if (typeof navigator !== 'undefined' && navigator.vibrate) navigator.vibrate($0);
    }, milliseconds);
    // clang-format on
}

}  // namespace engine
