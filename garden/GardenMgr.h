#pragma once
#include "framework/Singleton.h"

// The cocoa garden layout: its behaviour comes with its feature; start-up calls these entry points already.
/// The cocoa garden layout.
class GardenMgr : public Singleton<GardenMgr> {
public:
    /// Loads this world's keys and builds its part of the world.
    void Init() {}
    /// Tears its part of the world down.
    void Clear() {}
};
