#pragma once
#include "framework/Singleton.h"

/// Template grade/experience manager; only its start-up read is used by this game.
class GradeMgr : public Singleton<GradeMgr> {
public:
    static constexpr const char* GRADE = "Grade";
    /// Highest grade read from a save: far above any reachable one, and low enough that the
    /// experience formula stays a 32-bit number.
    static constexpr int MaxGrade = 1000000;

    int CurGrade = 1;
    int MaxExp = 200;
    int CurExp = 0;

    /// Grade from "Grade" + world (default 1, kept within 1..MaxGrade); maximum experience
    /// grade * 100 + 100.
    void Init();
};
