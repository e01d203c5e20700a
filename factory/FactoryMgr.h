#pragma once
#include "framework/Singleton.h"

// The factory halls and lines: its behaviour comes with its feature; start-up calls these entry points
// already.
/// The factory halls and lines.
class FactoryMgr : public Singleton<FactoryMgr> {
public:
    /// Loads this world's keys and builds its part of the world.
    void Init() {}
    /// Tears its part of the world down.
    void Clear() {}
};
