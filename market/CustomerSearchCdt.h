#pragma once

/// A customer's current goal.
enum class CustomerSearchCdt { Chocolate = 0, Counter = 1, Home = 2 };

/// What a customer holds.
enum class CustomerHandCdt { None = 0, Carry = 1, full = 2 };

/// A customer's mood on leaving.
enum class CustomerFace { None = 0, Happy = 1, Sad = 2 };

/// Where a customer came from: walked in, or dropped by the advertisement bus.
enum class CustomerBus { None = 0, Is = 1 };
