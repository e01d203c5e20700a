#pragma once
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

class ChocolateControl;

/// How far an item has come through a press (mold or processing machine) that it crosses
/// towards smaller x: 0 as it enters, 0.5 level with the press's centre, 1 at the far side.
struct PressFollow {
    engine::Handle<engine::Node> nowChocolate;
    engine::Handle<ChocolateControl> chocolateControlNow;
    bool isWorking = false;
    /// The item's x when it entered.
    float startOffset = 0.0f;
    /// The item's x minus the press's x when it entered.
    float middleOffset = 0.0f;

    /// `item` entered the press at `pressX`; it becomes the followed item.
    void Enter(engine::Node& item, float pressX);
    /// Progress of the followed item in [0, 1]; an item that entered at or past the centre
    /// counts as through (1).
    float Progress() const;
};
