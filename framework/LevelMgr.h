#pragma once
#include <string>

#include "framework/Singleton.h"

/// The current world (0 or 1) and its price factor.
class LevelMgr : public Singleton<LevelMgr> {
public:
    /// Key of the saved world number (shared by all worlds).
    static constexpr const char* LEVEL = "LEVEL";
    /// Number of worlds; saved numbers outside 0..WorldCount-1 read as world 0.
    static constexpr int WorldCount = 2;

    /// A world is being torn down or built: the central per-frame calls are suspended.
    bool isDestory = false;

    /// Loads the world number and reports the first world as unlocked.
    void Init();
    /// The current world number.
    int level() const { return m_level; }
    /// Stores the world number and makes it current.
    void level(int value);
    /// Price factor of the world: world number + 1.
    int MoneyRate() const { return m_level + 1; }
    /// Does nothing.
    void modify() {}

private:
    int m_level = 0;
};
