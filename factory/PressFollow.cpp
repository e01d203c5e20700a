#include "factory/PressFollow.h"

#include <algorithm>

#include "factory/ChocolateControl.h"

void PressFollow::Enter(engine::Node& item, float pressX) {
    nowChocolate = &item;
    chocolateControlNow = item.GetComponent<ChocolateControl>();
    startOffset = item.Position().x;
    middleOffset = startOffset - pressX;
    isWorking = true;
}

float PressFollow::Progress() const {
    const engine::Node* item = nowChocolate.Get();
    if (!item) return 1.0f;
    // An item entering level with the centre (or from the wrong side) has nothing left to press.
    if (middleOffset <= 1e-4f) return 1.0f;
    const float t = (startOffset - item->Position().x) / (2.0f * middleOffset);
    return std::clamp(t, 0.0f, 1.0f);
}
