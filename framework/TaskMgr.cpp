/*
 * Builds one TaskInfo per RefTask row, with progress read from LocalSave, and keeps a bus
 * connection that a repeated Init reuses.
 */
#include "framework/TaskMgr.h"

#include <string>

#include "framework/LocalSave.h"
#include "framework/Send.h"

TaskInfo::TaskInfo(const RefTask& r) : ref(r) {
    isComplete = LocalSave::GetBool("TaskComplete" + std::to_string(ref.TaskId), false);
    // Keyed by type, so tasks of one type load the same number.
    CurValue = LocalSave::GetInt(ref.TaskType, 0);
}

void TaskMgr::Init() {
    tasks.clear();
    for (const auto& [id, row] : RefTask::cacheMap) tasks.emplace_back(row);
    InitMsg();
}

void TaskMgr::InitMsg() {
    if (!valueListener_.Connected())
        valueListener_ = Send::Listen<SendType::TaskValueChange>([](const auto&) {});
}

void TaskMgr::ClearMsg() {
    valueListener_.Disconnect();
}
