#include "framework/GradeMgr.h"

#include <string>

#include "framework/LocalSave.h"
#include "framework/WorldKey.h"

void GradeMgr::Init() {
    CurGrade = LocalSave::GetInt(WorldKey::Of(GRADE), 1);
    MaxExp = CurGrade * 100 + 100;
    CurExp = 0;
}
