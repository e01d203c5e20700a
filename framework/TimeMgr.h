#pragma once
#include "framework/Singleton.h"

/// Template clock manager; nothing in this game drives it.
class TimeMgr : public Singleton<TimeMgr> {
public:
    void Init() {}
    void Clear() {}
};
