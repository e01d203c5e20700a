#pragma once
#include <algorithm>
#include <cctype>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

/// One enumerator and its name as the game writes it (keys, table cells).
template <typename E>
struct EnumName {
    E value;
    const char* name;
};

/// Enumerations that can be named: an `EnumNames(E)` overload found by argument lookup
/// returns every enumerator with its name.
template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumNames(e) } -> std::convertible_to<std::span<const EnumName<E>>>;
};

/// The enumerator's name; an unnamed value gives its number.
template <NamedEnum E>
std::string ToString(E value) {
    for (const auto& entry : EnumNames(E{}))
        if (entry.value == value) return entry.name;
    return std::to_string(static_cast<long long>(value));
}

/// The enumerator named `text`, ignoring case; nothing when no name matches.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view text) {
    auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
    for (const auto& entry : EnumNames(E{})) {
        const std::string_view name = entry.name;
        if (name.size() == text.size() && std::equal(name.begin(), name.end(), text.begin(),
                                                     [&](char a, char b) { return lower(a) == lower(b); }))
            return entry.value;
    }
    return std::nullopt;
}
