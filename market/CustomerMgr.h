#pragma once
#include "framework/Singleton.h"

// Customer spawning: its behaviour comes with its feature; start-up calls these entry points already.
/// Customer spawning.
class CustomerMgr : public Singleton<CustomerMgr> {
public:
    /// Loads this world's keys and builds its part of the world.
    void Init() {}
    /// Per-frame step, driven by Launch.
    void OnUpdate() {}
    /// Tears its part of the world down.
    void Clear() {}
};
