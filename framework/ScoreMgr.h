#pragma once
#include "framework/Singleton.h"

/// Template best-score manager; only its start-up read is used by this game.
class ScoreMgr : public Singleton<ScoreMgr> {
public:
    static constexpr const char* BESTSCORE = "BestScore";

    int BestScore = 0;

    /// Best score from "BestScore" (default 0).
    void Init();
};
