#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "factory/PressFollow.h"
#include "factory/StaffLevel.h"

namespace engine {
class Animator;
}

/// A line's processing machine: follows each passing item like the mold and finishes it; one
/// volume on its node is both the items' pass zone and the player's upgrade pad (instalments).
/// Its staff level speeds the whole line by the 20 % per level its panel shows (the line's
/// container reads GetSpeed()).
class ProcessControl : public engine::Behaviour {
public:
    static constexpr const char* PROCESSEMPLOYMONEY = "PROCESSEMPLOYMONEY";
    static constexpr const char* PROCSEEERMPLOYLV = "PROCSEEERMPLOYLV";
    static constexpr std::array<int, 6> LvMoney{5, 10, 15, 20, 25, 0};

    engine::Handle<engine::Animator> animator;
    PressFollow press;
    /// Line number (the great-grandparent's name); 0 when the name is not a line number.
    int bh = 0;
    StaffLevel staff;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Node& other) override;
    void OnTriggerExit(engine::Node& other) override;
    int ProcessEmployMoney() const { return staff.Money(); }
    void ProcessEmployMoney(int value) { staff.Money(value); }
    int ProcessEmployLv() const { return staff.Lv(); }
    void ProcessEmployLv(int value) { staff.Lv(value); }
    /// 0.2 x staff level: the line's extra speed factor.
    float GetSpeed() const { return 0.2f * static_cast<float>(staff.Lv()); }
    /// One instalment run.
    void DecreaseGold() { staff.pad.Tick(); }

private:
    bool started_ = false;
};
