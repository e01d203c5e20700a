#pragma once
#include "framework/Singleton.h"

// The guide-arrow tutorial: its behaviour comes with its feature; start-up calls these entry points already.
/// The guide-arrow tutorial.
class ArrowMgr : public Singleton<ArrowMgr> {
public:
    /// Loads this world's keys and builds its part of the world.
    void Init() {}
    /// Tears its part of the world down.
    void Clear() {}
    /// The tutorial has ended (customers then want any kind). No tutorial runs yet, so it counts
    /// as ended.
    bool endnow = true;
};
