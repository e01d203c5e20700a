#pragma once
#include <cstdint>
#include <functional>

/// Small timing helpers of the framework.
class ToolMgr {
public:
    /// a for t <= 0, b for t >= 1, else a + (b - a) * t in single precision, truncated toward 0.
    static int64_t Lerp(int64_t a, int64_t b, float t);
    /// Calls `callback` once after `delayTime` seconds of game time, on the CoDelegator.
    static void DelayCallBack(std::function<void()> callback, float delayTime);
};
