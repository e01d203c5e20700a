#pragma once
#include "framework/Singleton.h"

// The following camera: its behaviour comes with its feature; start-up calls these entry points already.
/// The following camera.
class CameraMgr : public Singleton<CameraMgr> {
public:
    /// Loads this world's keys and builds its part of the world.
    void Init() {}
    /// After-frame step, driven by Launch.
    void OnLateUpdate() {}
    /// Tears its part of the world down.
    void Clear() {}
};
