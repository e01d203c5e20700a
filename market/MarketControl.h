#pragma once
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "market/DisplayGoodsCondition.h"

class DisplayGoodsControl;

/// The shelf layout piece of a world: knows the shelves of each kind and sets their conditions
/// from the saved progress.
class MarketControl : public engine::Behaviour {
public:
    /// Shelves per kind: list i holds the shelves of kind i + 1 in child order.
    std::array<std::vector<engine::Handle<engine::Node>>, 5> Chocolate;

    /// Collects the shelves and sets each one's kind and condition from the progress.
    void InitMarket();
    /// Every shelf redraws itself.
    void SetView();
    /// Shelf `j` of kind index `i` takes condition `displayGoodsCondition` and redraws; reported
    /// to analytics.
    void UnLockView(int i, int j, DisplayGoodsCondition displayGoodsCondition);

private:
    DisplayGoodsControl* ShelfAt(int i, int j) const;
};
