#pragma once
#include <functional>

namespace engine {

/// A short buzz of the device: the browser's Vibration API on a phone; nothing on the desktop
/// or where the browser has no vibration. Tests can catch the calls instead.
class Haptics {
public:
    /// Vibrates for `milliseconds` (ignored when not above 0).
    static void Vibrate(int milliseconds);
    /// Replaces the device with `sink` (null gives the device back); for tests.
    static void SetSink(std::function<void(int milliseconds)> sink);

private:
    /// The backend's buzz (sdl/HapticsSdl.cpp, web/HapticsWeb.cpp).
    static void DeviceVibrate(int milliseconds);
};

}  // namespace engine
