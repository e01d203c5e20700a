#pragma once
#include "framework/Singleton.h"

// The gold balance: its behaviour comes with its feature; start-up calls these entry points already.
/// The gold balance.
class CurrencyMgr : public Singleton<CurrencyMgr> {
public:
    /// Loads this world's keys and builds its part of the world.
    void Init() {}
    /// Tears its part of the world down.
    void Clear() {}
};
