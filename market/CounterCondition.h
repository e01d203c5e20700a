#pragma once

/// A cashier counter: hidden, its purchase pad, or open.
enum class CounterCondition { None = 0, Lock = 1, UnLock = 2 };

/// An open counter is `Working` while someone stands on its work spot.
enum class CounterUnLockCondition { None = 0, Working = 1 };
