#pragma once
#include "framework/Singleton.h"

/// Template grade/experience manager; only its start-up read is used by this game.
class GradeMgr : public Singleton<GradeMgr> {
public:
    static constexpr const char* GRADE = "Grade";

    int CurGrade = 1;
    int MaxExp = 200;
    int CurExp = 0;

    /// Grade from "Grade" + world (default 1); maximum experience grade * 100 + 100.
    void Init();
};
