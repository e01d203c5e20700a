/*
 * Fills a task row from its cells by column name.
 */
#include "framework/RefTask.h"

void RefTask::Parse(const D2TableRow& row) {
    TaskId = GetInt(row, "TaskId");
    TaskType = GetValue<::TaskType>(row, "TaskType");
    Condition = GetInt(row, "Condition");
}
