#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"
#include "framework/OpenAnimType.h"
#include "framework/WindowType.h"

/// Per-window settings, on the root of a window asset.
class WindowInfo : public engine::Behaviour {
public:
    WindowType windowType = WindowType::Normal;
    OpenAnimType openAnimType = OpenAnimType::None;
    OpenAnimType closeAnimType = OpenAnimType::None;
    float animTime = 0.3f;       ///< seconds of unscaled time
    bool closeOnEmpty = false;   ///< a tap on the empty area around the content closes the window
    bool mask = false;           ///< dim what lies behind the window
    glm::vec3 defaultPos{0.0f};  ///< local position when closed; start of a Position opening
    glm::vec3 openPos{0.0f};     ///< local position when open
    int group = 0;               ///< opening closes the open windows of the same group, except group 0

    /// Prefab parameters, named as the fields. Enumerations by name ("Modal", "ScaleAndAlpha")
    /// or number; an unknown one is logged and keeps the default.
    void Load(const nlohmann::json& params);
};
