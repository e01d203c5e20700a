#pragma once

/// State of the first hall's grinder.
enum class MachineCondition {
    Lock = 0,           ///< the hall is not open yet
    Unlock = 1,         ///< open, idle (empty store)
    StartDecrease = 2,  ///< working through its store
};
