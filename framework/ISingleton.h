#pragma once

/// Marker base of every manager; lets the game object own them all.
class ISingleton {
public:
    virtual ~ISingleton() = default;

    /// Stops the program: `instanceFunction` (the name of a manager's `Instance()`) was called
    /// with no current game object or one without that manager.
    [[noreturn]] static void Missing(const char* instanceFunction);
};
