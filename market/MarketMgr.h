#pragma once
#include "framework/Singleton.h"

// The market layout: its behaviour comes with its feature; start-up calls these entry points already.
/// The market layout.
class MarketMgr : public Singleton<MarketMgr> {
public:
    /// Loads this world's keys and builds its part of the world.
    void Init() {}
    /// Tears its part of the world down.
    void Clear() {}
};
