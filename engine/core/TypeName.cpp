/*
 * Turns a mangled type name into its bare class name, working from the raw name when demangling
 * fails.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string DemangledTypeName(const std::type_info& info) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                               std::free);
    std::string name = (status == 0 && raw) ? raw.get() : info.name();
    // Drop template arguments and namespaces: "ns::Foo<Bar>" -> "Foo".
    if (const auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
    // The template cut has to come first: in "a::Foo<b::Bar>" the last "::" would otherwise be the
    // one inside the arguments.
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

}  // namespace engine
