/*
 * Shows a prefix and a number that counts towards its target. SetTarget either applies the value
 * at once or restarts the clock, and Update then moves curValue from lastValue to targetValue.
 */
#include "hud/AnimText.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Scene.h"
#include "framework/ToolMgr.h"

CL_REGISTER_COMPONENT(AnimText);

void AnimText::Load(const nlohmann::json& params) {
    Text::Load(params);
    headStr = engine::JsonRead::String(params, "headStr", headStr);
    animTime = engine::JsonRead::Float(params, "animTime", animTime);
    skipNumLimit = engine::JsonRead::Int(params, "skipNumLimit", skipNumLimit);
}

void AnimText::SetHeadStr(const std::string& _headStr) {
    headStr = _headStr;
    Redraw();
}

void AnimText::SetAnimTime(float _animTime) {
    animTime = _animTime;
}

void AnimText::SetTarget(int32_t _targetValue) {
    // The distance in 64 bits: two far-apart 32-bit values do not overflow.
    const int64_t distance = std::llabs(static_cast<int64_t>(curValue) - _targetValue);
    if (distance <= skipNumLimit || skipAnim) {
        targetValue = curValue = lastValue = _targetValue;
        // A finished clock makes Update return early, which also stops a count still running.
        curAnimTime = animTime;
        skipAnim = false;
        Redraw();
        return;
    }
    targetValue = _targetValue;
    curAnimTime = 0.0f;
    // Counting starts from the number on screen: at 40 on the way to 100, a new target of 10
    // counts down from 40.
    lastValue = curValue;
}

void AnimText::Update() {
    if (curAnimTime >= animTime) return;
    const engine::Scene* scene = GetScene();
    curAnimTime += scene ? scene->Time().deltaTime : 0.0f;
    // The last step takes the target itself, so uneven frame times cannot leave the label short.
    if (curAnimTime >= animTime || animTime <= 0.0f)
        curValue = targetValue;
    else
        curValue = static_cast<int32_t>(ToolMgr::Lerp(lastValue, targetValue, curAnimTime / animTime));
    Redraw();
}

void AnimText::Redraw() {
    text = headStr + std::to_string(curValue);
}
