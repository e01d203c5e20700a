/*
 * Loads the world's saved grade, derives its experience cap (grade 3 gives 400) and restarts
 * experience at zero.
 */
#include "framework/GradeMgr.h"

#include <string>

#include "framework/LocalSave.h"
#include "framework/SavedInt.h"
#include "framework/WorldKey.h"

void GradeMgr::Init() {
    CurGrade = SavedInt("GradeMgr", WorldKey::Of(GRADE), 1).Range(1, MaxGrade).Load();
    MaxExp = CurGrade * 100 + 100;
    CurExp = 0;
}
