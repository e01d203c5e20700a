#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string_view>

#include "engine/core/Behaviour.h"

/// The HUD's transition cover: a full-screen dark layer faded in and out on unscaled time by
/// its bool "Shady" (true: fade in and stay; false: fade out, then hide). The node's
/// CanvasGroup carries the fade; one is attached when missing.
class ShadyCover : public engine::Behaviour {
public:
    /// Seconds of a full fade.
    float fadeTime = 0.4f;

    /// Prefab parameters: "fadeTime".
    void Load(const nlohmann::json& params);
    /// Sets a bool parameter; only "Shady" is known.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    /// The cover's opacity now, 0..1.
    float Alpha() const;

    void Update() override;

private:
    void SetAlpha(float alpha);
    bool shady_ = false;
};
