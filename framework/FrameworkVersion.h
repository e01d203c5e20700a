#pragma once

/// Version of the game's framework layer, logged at start-up.
inline constexpr const char* kFrameworkVersion = "0.1.7";
