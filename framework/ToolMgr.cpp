#include "framework/ToolMgr.h"

#include "framework/CoDelegator.h"

int64_t ToolMgr::Lerp(int64_t a, int64_t b, float t) {
    if (t <= 0.0f) return a;
    if (t >= 1.0f) return b;
    // The whole sum in single precision, truncated once: 120 to 95 at 0.5 is 107.5, shown 107.
    return static_cast<int64_t>(static_cast<float>(a) + static_cast<float>(b - a) * t);
}

void ToolMgr::DelayCallBack(std::function<void()> callback, float delayTime) {
    CoDelegator::Coroutine(engine::Routine().Wait(delayTime).Do(std::move(callback)));
}
