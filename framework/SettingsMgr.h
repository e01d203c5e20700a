#pragma once
#include "framework/Singleton.h"

/// Template settings manager; holds nothing in this game.
class SettingsMgr : public Singleton<SettingsMgr> {
public:
    void Init() {}
};
