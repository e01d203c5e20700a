#pragma once

/// Marker base of every process-wide single instance; lets the registry own them all.
class ISingleton {
public:
    virtual ~ISingleton() = default;
};
