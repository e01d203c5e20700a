#pragma once
#include <concepts>
#include <string>
#include <string_view>

#include "framework/LevelMgr.h"

/// Builds the saved keys that belong to one world: the stem, then each entity number, then the
/// world number, all in plain decimal and joined without separators ("FARMEREMPLOYLV" + "1" + "0").
class WorldKey {
public:
    /// The key of the current world (`LevelMgr.level`).
    template <std::integral... N>
    static std::string Of(std::string_view stem, N... numbers) {
        return In(LevelMgr::Instance().level(), stem, numbers...);
    }
    /// The key of world `world`, whichever world is being played.
    template <std::integral... N>
    static std::string In(int world, std::string_view stem, N... numbers) {
        std::string key(stem);
        ((key += std::to_string(numbers)), ...);
        key += std::to_string(world);
        return key;
    }
};
