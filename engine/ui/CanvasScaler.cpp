/*
 * Loads the scaling rules of a canvas and turns a viewport size into pixels per layout unit. The
 * mode is decided first: a constant factor ignores the viewport, while the other mode compares it
 * with the reference resolution on each axis. The two ratios are then reduced to one factor by the
 * screen match mode.
 */
#include "engine/ui/CanvasScaler.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {

CL_REGISTER_COMPONENT(CanvasScaler);

void CanvasScaler::Load(const nlohmann::json& params) {
    const std::string mode = JsonRead::String(params, "scaleMode", "scale");
    if (mode == "constant")
        scaleMode = ScaleMode::ConstantPixelSize;
    else if (mode == "scale")
        scaleMode = ScaleMode::ScaleWithScreenSize;
    else
        Log::Warningf("CanvasScaler on {}: unknown scaleMode \"{}\"", GetNode()->Name(), mode);
    referenceResolution = JsonRead::Vec2(params, "referenceResolution", referenceResolution);
    const std::string match = JsonRead::String(params, "screenMatchMode", "expand");
    if (match == "match")
        screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    else if (match == "expand")
        screenMatchMode = ScreenMatchMode::Expand;
    else if (match == "shrink")
        screenMatchMode = ScreenMatchMode::Shrink;
    else
        Log::Warningf("CanvasScaler on {}: unknown screenMatchMode \"{}\"", GetNode()->Name(), match);
    matchWidthOrHeight = JsonRead::Float(params, "match", matchWidthOrHeight);
    scaleFactor = JsonRead::Float(params, "scaleFactor", scaleFactor);
}

float CanvasScaler::ScaleFactor(glm::vec2 screenSize) const {
    // A zero or negative factor becomes 1, so this mode always yields a positive scale.
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // Guards the divisions below against a zero reference side.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float sx = screenSize.x / referenceResolution.x;
    const float sy = screenSize.y / referenceResolution.y;
    switch (screenMatchMode) {
        // With a 1080x1920 reference and a 1080x2400 viewport the ratios are 1 and 1.25. Expand
        // takes 1, a canvas of 1080x2400 units; Shrink takes 1.25, a canvas of 864x1920.
        case ScreenMatchMode::Expand:
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // The logarithm of zero or less is not finite, so an empty viewport side skips the blend.
    if (sx <= 0.0f || sy <= 0.0f) return std::max(sx, sy);
    // Blending in log space keeps a 50 % match symmetric: twice as wide and half as tall as
    // the reference gives a factor of 1.
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Ratios 2 and 0.5 with a match of 0.25 give an exponent of 0.75 - 0.25 = 0.5, a factor of
    // about 1.41.
    return std::exp2(std::log2(sx) * (1.0f - t) + std::log2(sy) * t);
}

}  // namespace engine
