#pragma once
#include "framework/Singleton.h"

// The conveyor splines: its behaviour comes with its feature; start-up calls these entry points already.
/// The conveyor splines.
class ConveyorMgr : public Singleton<ConveyorMgr> {
public:
    /// Loads this world's keys and builds its part of the world.
    void Init() {}
    /// Tears its part of the world down.
    void Clear() {}
};
