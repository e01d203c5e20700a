#pragma once
#include <span>

#include "framework/ManagerEntry.h"

/// The game's manager manifest: every manager in the start-up order, with its world-switch
/// and per-frame hooks. Adding a manager to the game is one line in GameManifest.cpp.
class GameManifest {
public:
    /// The entries, in start-up order.
    static std::span<const ManagerEntry> Managers();
    /// Installs them as the manifest start-up, the frame loop and the world switch read, with
    /// the guide's step conditions as the wiring of every game object built from them.
    static void Install();
};
