#pragma once
#include <array>

#include "engine/core/Node.h"
#include "framework/Singleton.h"

// The market layout: its behaviour comes with its feature; start-up calls these entry points already.
/// The market layout.
class MarketMgr : public Singleton<MarketMgr> {
public:
    /// Shelves bought per chocolate kind (index kind - 1).
    std::array<int, 5> chocolateNum{};

    /// Loads this world's keys and builds its part of the world.
    void Init() {}
    /// Tears its part of the world down.
    void Clear() {}
    /// Sets the count of bought shelves of kind index `index` (0..4; others are ignored).
    void ChangeChocolateNum(int index, int value) {
        if (index >= 0 && index < static_cast<int>(chocolateNum.size()))
            chocolateNum[static_cast<size_t>(index)] = value;
    }
    /// The first shelf of kind `kind` (1..5), where the camera shows what to buy; null while the market has
    /// none.
    engine::Node* GetDisplayZero(int kind) const {
        (void)kind;
        return nullptr;
    }
};
