#pragma once
#include <functional>

#include "engine/core/Node.h"

/// The hand-over of one chocolate in the market: a pooled chocolate item (pool folder
/// "Factory", "ChocolateEnd" in world 0, "ChocolateEnd 1" in world 1) flies to a slot.
class ChocolateFlight {
public:
    /// Flight time along the arc, seconds.
    static constexpr float FlySeconds = 0.5f;
    /// Time to turn to the slot's rotation, seconds.
    static constexpr float TurnSeconds = 0.4f;
    /// Arc height, world units.
    static constexpr float ArcHeight = 1.0f;

    /// Takes a chocolate item showing item `code` under `parent` (null: the pool root) at the
    /// world placement of `start`; null (logged by the pool) when the asset is missing.
    static engine::Node* Take(int code, engine::Node* parent, const glm::vec3& worldStart,
                              const glm::quat& worldRotation);
    /// Flies `item` from where it stands to `slot` along the arc (in its parent's space, so a
    /// slot on a walking customer is followed), turning to the slot's rotation, then returns
    /// the item to the pool and calls `landed`. The flight is tied to `owner`: when the owner
    /// is destroyed the item goes back to the pool and `landed` is not called. Without an item
    /// `landed` runs at once.
    static void Fly(engine::Node* item, engine::Node* slot, engine::Node* owner,
                    std::function<void()> landed);
};
