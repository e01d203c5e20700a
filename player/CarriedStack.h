#pragma once
#include <glm/glm.hpp>

/// A stack of chocolate carried to the market's shelves: the player's or a porter's. A shelf
/// reads and takes from it through this face alone, whoever carries it. Kinds are the shelves'
/// (an item's code / 2).
class CarriedStack {
public:
    virtual ~CarriedStack() = default;

    /// Whether the carrier hands items over now (a porter only once it is delivering).
    virtual bool HandsOver() const = 0;
    /// Whether an item for shelf kind `kind` can be taken now.
    virtual bool CarriesFor(int kind) const = 0;
    /// World position the next item given leaves from: the top slot of the stack, or the
    /// carrier itself when that slot is missing.
    virtual glm::vec3 TopPosition() const = 0;
    /// Gives up one item for shelf kind `kind` (nothing when none is carried).
    virtual void GiveFor(int kind) = 0;
};
