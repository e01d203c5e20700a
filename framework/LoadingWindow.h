#pragma once
#include <nlohmann/json.hpp>

#include "framework/BaseWindowWrapper.h"

/// The framework's loading screen. The game loads everything within its first frame, so the
/// window is opened and closed again in that frame and never seen; it exists so that the
/// start-up's state switch finds a real window.
class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
public:
    /// No asset-set fields.
    void Load(const nlohmann::json&) {}
};
