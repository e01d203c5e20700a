#pragma once
#include <string>

#include "framework/D2Table.h"

/// Parses the tab-separated table text: column names on `fieldLine`, rows from `contentLine`
/// on (lines counted from 1; blank lines skipped). Broken rows are logged and skipped.
class D2TableMgr {
public:
    /// Parses `text` of the table asset `tableName` (the name is used in logs only).
    static D2Table LoadTable(const std::string& text, const std::string& tableName, int fieldLine = 2,
                             int contentLine = 3);
};
