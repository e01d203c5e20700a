/*
 * Fills a window's settings from its prefab parameters. Load passes each field's present value as
 * the fallback, so a parameter left out changes nothing; ReadEnum turns a name or number into an
 * enumerator through the name tables.
 */
#include "framework/WindowInfo.h"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

CL_REGISTER_COMPONENT(WindowInfo);

namespace {

/// Reads an enumeration given by name (index in `names`) or by number.
template <typename E, size_t N>
E ReadEnum(const nlohmann::json& params, const char* key, const char* const (&names)[N], E fallback,
           const engine::Node& node) {
    // An absent key is normal and returns without the warning below.
    if (!params.is_object() || !params.contains(key)) return fallback;
    const nlohmann::json& v = params[key];
    if (v.is_number_integer()) {
        const int i = v.get<int>();
        // With the four window types 0 to 3 pass; 4 or -1 falls through to the warning.
        if (i >= 0 && static_cast<size_t>(i) < N) return static_cast<E>(i);
    } else if (v.is_string()) {
        for (size_t i = 0; i < N; ++i)
            if (v.get<std::string>() == names[i]) return static_cast<E>(i);
    }
    engine::Log::Warningf("WindowInfo on {}: bad {} {}", node.Name(), key, v.dump());
    return fallback;
}

// A name's index becomes the enumerator's value, so the order must follow WindowType: "Modal" at
// index 1 is WindowType::Modal = 1.
constexpr const char* kWindowTypes[] = {"Normal", "Modal", "Tips", "System"};
constexpr const char* kAnimTypes[] = {"None", "Position", "Scale", "Alpha", "ScaleAndAlpha", "Custom"};

}  // namespace

void WindowInfo::Load(const nlohmann::json& params) {
    using engine::JsonRead;
    const engine::Node& node = *GetNode();
    windowType = ReadEnum(params, "windowType", kWindowTypes, windowType, node);
    openAnimType = ReadEnum(params, "openAnimType", kAnimTypes, openAnimType, node);
    closeAnimType = ReadEnum(params, "closeAnimType", kAnimTypes, closeAnimType, node);
    animTime = JsonRead::Float(params, "animTime", animTime);
    closeOnEmpty = JsonRead::Bool(params, "closeOnEmpty", closeOnEmpty);
    mask = JsonRead::Bool(params, "mask", mask);
    defaultPos = JsonRead::Vec3(params, "defaultPos", defaultPos);
    openPos = JsonRead::Vec3(params, "openPos", openPos);
    group = JsonRead::Int(params, "group", group);
}
