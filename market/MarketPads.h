#pragma once
#include <glm/glm.hpp>

#include "engine/core/Node.h"

/// Small pieces shared by the market's pads and panels.
class MarketPads {
public:
    /// Share of an upgrade paid, for a progress fill: 1 when there is nothing to pay (a price
    /// of 0, or no price known), always within [0, 1].
    static float FillRatio(int moneyMax, int remaining);
    /// Tweens the fill amount of the image on `imageNode` to `target` over `seconds`.
    static void FillTo(engine::Node* imageNode, float target, float seconds);
    /// Sets the fill amount of the image on `imageNode` at once.
    static void SetFill(engine::Node* imageNode, float value);
    /// Puts the player character on `spot` (its mover off while it is moved), after a purchase.
    static void MovePlayerTo(const engine::Node* spot);
};
