#pragma once
#include <any>
#include <cstddef>
#include <vector>

/// A message payload: untyped values read by position (ints, bools, pointers to objects).
using MsgArgs = std::vector<std::any>;

/// Element `index` of a payload as T. A wrong type or a missing element is a programming
/// error of the sender (std::bad_any_cast / CL_ASSERT), never silently read as something else.
template <typename T>
T MsgArg(const MsgArgs& args, size_t index) {
    return std::any_cast<T>(args.at(index));
}
