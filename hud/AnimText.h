#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

#include "engine/ui/Text.h"

/// A text label that counts to a new number instead of jumping: "<headStr><number>". Small
/// changes (at most `skipNumLimit`) and the first change after the label was hidden are shown
/// at once; larger ones count over `animTime` seconds with the framework's integer lerp.
class AnimText : public engine::Text {
public:
    std::string headStr;       ///< put before the number
    float animTime = 0.5f;     ///< seconds a counted change takes
    float curAnimTime = 0.0f;  ///< seconds into the current change
    int32_t targetValue = 0;   ///< value counted to
    int32_t curValue = 0;      ///< value shown
    int32_t lastValue = 0;     ///< value the change started from
    bool skipAnim = true;      ///< the next change is shown at once
    int32_t skipNumLimit = 3;  ///< changes of at most this size are shown at once

    /// Text parameters, plus "headStr", "animTime" and "skipNumLimit".
    void Load(const nlohmann::json& params);

    void SetHeadStr(const std::string& _headStr);
    void SetAnimTime(float _animTime);
    /// Shows `_targetValue`, at once or counting (see the class comment).
    void SetTarget(int32_t _targetValue);

    void Update() override;
    /// Hidden: the first change after showing again is applied at once.
    void OnDisable() override { skipAnim = true; }

private:
    void Redraw();
};
