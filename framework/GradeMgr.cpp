#include "framework/GradeMgr.h"

#include <string>

#include "framework/LevelMgr.h"
#include "framework/LocalSave.h"

void GradeMgr::Init() {
    CurGrade = LocalSave::GetInt(GRADE + std::to_string(LevelMgr::Instance().level()), 1, 1, MaxGrade);
    MaxExp = CurGrade * 100 + 100;
    CurExp = 0;
}
