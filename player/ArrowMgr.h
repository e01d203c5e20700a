#pragma once
#include "framework/LocalSave.h"
#include "framework/Singleton.h"
#include "framework/WorldKey.h"

// The guide-arrow tutorial: its behaviour comes with its feature; start-up calls these entry points already.
/// The guide-arrow tutorial.
class ArrowMgr : public Singleton<ArrowMgr> {
public:
    static constexpr const char* ENDNOW = "ENDNOW";
    /// Loads this world's keys and builds its part of the world.
    void Init() { endnow = LocalSave::GetBool(WorldKey::Of(ENDNOW), false); }
    /// Tears its part of the world down.
    void Clear() {}
    /// The tutorial of this world has ended (until then customers want one milk chocolate).
    bool endnow = false;
};
