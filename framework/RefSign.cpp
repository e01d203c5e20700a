/*
 * Fills a sign-in row from its cells by column name.
 */
#include "framework/RefSign.h"

void RefSign::Parse(const D2TableRow& row) {
    Day = GetInt(row, "Day");
    RewardType = GetValue<::RewardType>(row, "RewardType");
    RewardNum = GetInt(row, "RewardNum");
}
