#include "engine/platform/Haptics.h"

#include <utility>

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
    DeviceVibrate(milliseconds);
}

void Haptics::SetSink(std::function<void(int)> sink) {
    Sink() = std::move(sink);
}

}  // namespace engine
