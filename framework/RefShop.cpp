/*
 * Fills a shop row from its cells by column name.
 */
#include "framework/RefShop.h"

void RefShop::Parse(const D2TableRow& row) {
    ItemId = GetInt(row, "ItemId");
    // The leading :: reaches the enum, because inside the class the plain name means the field.
    UnLockType = GetValue<::UnLockType>(row, "UnLockType");
    Param = GetInt(row, "Param");
    Desc = GetString(row, "Desc");
}
