#pragma once
#include <vector>

#include "engine/core/Signal.h"
#include "framework/RefTask.h"
#include "framework/SendPayload.h"
#include "framework/Singleton.h"

/// One task's saved state.
class TaskInfo {
public:
    explicit TaskInfo(const RefTask& ref);

    RefTask ref;
    bool isComplete = false;  ///< "TaskComplete" + id
    int CurValue = 0;         ///< keyed by the task type's name
};

/// Template task manager; its table is not loaded in this game, so it holds no tasks.
class TaskMgr : public Singleton<TaskMgr> {
public:
    std::vector<TaskInfo> tasks;

    /// One task per task row, then the bus handler.
    void Init();
    void InitMsg();
    void ClearMsg();

private:
    /// `TaskValueChange`: nothing in this game sends task values, so hearing it does nothing.
    engine::Connection valueListener_;
};
