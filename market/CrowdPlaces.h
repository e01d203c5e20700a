#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

/// Where the customers of one crowd stand. At a shelf: two places beside the shelf's spot, inside
/// its goods area, are where customers are handed chocolate; everyone else who comes to the shelf
/// waits in a block of places set back from it, so that a lane stays open between the two for
/// those walking off with their goods. A front place that frees up goes at once to the waiting
/// customer standing nearest to it. At the checkout entry there are no front places: customers
/// waiting for a queue spot stand in the block, clear of the ways in and out. Places are held by
/// customer nodes; `Revision` counts the changes, so that a holder can tell when its place has
/// moved.
class CrowdPlaces {
public:
    /// Places at a shelf's spot: one either side of it, this far along the shelf (metres), so
    /// that the spot itself stays free for the porters and the player bringing goods.
    static constexpr int ShelfFrontCount = 2;
    static constexpr float FrontOffset = 1.15f;

    /// `frontCount`: front places, 0 or up to ShelfFrontCount.
    explicit CrowdPlaces(int frontCount = ShelfFrontCount);
    /// Waiting places per row, and their spacing both ways, metres.
    static constexpr int WaitColumns = 3;
    static constexpr float WaitSpacing = 1.0f;

    /// The ground layout: `spot` lies between the front places and `side` is the unit direction
    /// along the shelf; the waiting block's first row is centred on `waitStart`, square to the unit
    /// direction `waitAway` along which further rows lie.
    void Layout(const glm::vec3& spot, const glm::vec3& side, const glm::vec3& waitStart,
                const glm::vec3& waitAway);

    /// The place of `who`: the one it holds, else the first free front place, else the first
    /// free waiting place (the block grows as far as it must).
    glm::vec3 Take(engine::Node& who);
    /// Gives up the place of `who`, if it holds one; a freed front place goes to the waiting
    /// customer standing nearest to it.
    void Release(const engine::Node& who);
    /// The place `who` holds, if any (into `out`).
    bool PlaceOf(const engine::Node& who, glm::vec3& out) const;
    /// Whether `who` holds a place, and whether it is a front place.
    bool Holds(const engine::Node& who) const;
    bool InFront(const engine::Node& who) const;
    /// Front places held.
    int FrontHeld() const;
    /// Customers waiting behind the front places.
    int Waiting() const;
    /// Goes up whenever any place changes hands.
    int Revision() const { return revision_; }

    /// `v` flattened onto the ground and made unit length; `fallback` when it has no length
    /// there (a point right above another).
    static glm::vec3 GroundDirection(glm::vec3 v, const glm::vec3& fallback);

    /// Ground position of front place `i` and of waiting place `j`.
    glm::vec3 FrontPlace(int i) const;
    glm::vec3 WaitPlace(int j) const;

private:
    using Slot = engine::Handle<engine::Node>;
    /// A place counts as held while its customer is out in the world (a pooled body is not).
    static bool Held(const Slot& s);
    static int Find(const std::vector<Slot>& slots, const engine::Node& who);
    /// Moves waiting customers into free front places, each to the one standing nearest to it.
    void Settle();

    glm::vec3 spot_{0.0f}, side_{1.0f, 0.0f, 0.0f}, waitStart_{0.0f}, waitAway_{0.0f, 0.0f, -1.0f};
    std::vector<Slot> front_;
    std::vector<Slot> waiting_;
    int revision_ = 0;
};
