/*
 * Reads the saved best score into memory at start-up; nothing here writes it back.
 */
#include "framework/ScoreMgr.h"

#include "framework/LocalSave.h"

void ScoreMgr::Init() {
    BestScore = LocalSave::GetInt(BESTSCORE, 0);
}
