#pragma once

/// Marker base of every manager; lets the game object own them all.
class ISingleton {
public:
    virtual ~ISingleton() = default;
};
