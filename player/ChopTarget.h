#pragma once
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

/// What the player's axe reach needs of a tree: the garden's tree behaviour is one. The reach
/// finds it on the parent of a body tagged as a chop target.
class ChopTarget : public engine::Behaviour {
public:
    /// The tree has been bought.
    virtual bool IsUnlocked() const = 0;
    /// Its box takes no more cocoa.
    virtual bool IsBoxFull() const = 0;
    /// A swing would knock a pod off: the player stands in its area, the box has room and a pod has grown.
    virtual bool CanGivePod() const = 0;
    /// One hit from an attacker standing at world `AttrackPos`.
    virtual void DecreaseCocoa(glm::vec3 AttrackPos) = 0;
};
