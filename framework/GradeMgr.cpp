/*
 * Loads the world's saved grade and derives its experience limit: grade 3 gives 400.
 */
#include "framework/GradeMgr.h"

#include <string>

#include "framework/LocalSave.h"
#include "framework/WorldKey.h"

void GradeMgr::Init() {
    CurGrade = LocalSave::GetInt(WorldKey::Of(GRADE), 1, 1, MaxGrade);
    MaxExp = CurGrade * 100 + 100;
    CurExp = 0;
}
