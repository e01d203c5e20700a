/*
 * Describes a task row, keyed by TaskId, and pairs each task kind with its text name.
 */
#pragma once
#include <array>
#include <span>
#include <string>

#include "framework/RefBase.h"

/// What a task counts; the enumerator's name is also the key of its running value.
enum class TaskType { Nothing, SignInDay, GradeNum, BestScore, GameTimes, ReliveTimes };

inline std::span<const EnumName<TaskType>> EnumNames(TaskType) {
    // A new enumerator needs an entry here and a larger array size. If the size grows without an
    // entry, the last element is value-initialised instead of being rejected, which gives an entry
    // for Nothing.
    static constexpr std::array<EnumName<TaskType>, 6> names{{{TaskType::Nothing, "Nothing"},
                                                              {TaskType::SignInDay, "SignInDay"},
                                                              {TaskType::GradeNum, "GradeNum"},
                                                              {TaskType::BestScore, "BestScore"},
                                                              {TaskType::GameTimes, "GameTimes"},
                                                              {TaskType::ReliveTimes, "ReliveTimes"}}};
    return names;
}

/// A row of the task table.
class RefTask : public RefTable<RefTask> {
public:
    // Parse assigns all three fields, so these defaults matter just for a row that was not parsed.
    int TaskId = 0;
    ::TaskType TaskType = ::TaskType::Nothing;
    int Condition = 0;

    std::string GetFirstKeyName() const override { return "TaskId"; }
    void Parse(const D2TableRow& row) override;
};
