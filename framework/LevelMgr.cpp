#include "framework/LevelMgr.h"

#include "engine/core/Log.h"
#include "framework/EventMgr.h"
#include "framework/LocalSave.h"

void LevelMgr::Init() {
    const int saved = LocalSave::GetInt(LEVEL, 0);
    if (saved < 0 || saved >= WorldCount) {
        // Every per-world key and asset name ends with this number: an unknown world would
        // build from assets that do not exist, so fall back to the first one.
        engine::Log::Warningf("LevelMgr: saved world {} does not exist, using world 0", saved);
        m_level = 0;
    } else {
        m_level = saved;
    }
    EventMgr::Instance().SetEvent("WorldUnLock", {{"WorldNumber", 0}});
}

void LevelMgr::level(int value) {
    LocalSave::SetInt(LEVEL, value);
    m_level = value;
}
