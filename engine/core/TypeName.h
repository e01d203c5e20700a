#pragma once
#include <string>
#include <typeinfo>

namespace engine {

/// The unqualified class name of a type ("PlayerControl" for `PlayerControl`), used where the
/// game names nodes and windows after their class.
std::string DemangledTypeName(const std::type_info& info);

template <typename T>
std::string TypeNameOf() {
    return DemangledTypeName(typeid(T));
}

}  // namespace engine
