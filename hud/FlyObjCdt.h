#pragma once
#include <cstdint>

/// The offer of the next flying reward.
enum class FlyObjCdt : int32_t {
    Money = 0,     ///< gold ("Free Cash")
    Customer = 1,  ///< a bus of customers
};
