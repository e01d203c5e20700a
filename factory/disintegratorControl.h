#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "factory/StaffLevel.h"

/// The grinder's staff level (instalments, bought on its own trigger volume). The grinder's
/// work and release cycles run faster by the 20 % per level its panel shows.
class disintegratorControl : public engine::Behaviour {
public:
    static constexpr const char* DISEREMPLOYMONEY = "DISEREMPLOYMONEY";
    static constexpr const char* DISERMPLOYLV = "DISERMPLOYLV";
    static constexpr std::array<int, 6> LvMoney{5, 10, 15, 20, 25, 0};

    StaffLevel staff;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Node& other) override;
    void OnTriggerExit(engine::Node& other) override;
    int DisEmployMoney() const { return staff.Money(); }
    void DisEmployMoney(int value) { staff.Money(value); }
    int DisEmployLv() const { return staff.Lv(); }
    void DisEmployLv(int value) { staff.Lv(value); }
    /// 0.2 x level: the grinder's extra speed factor (read by the first hall every frame).
    float GetSpeed() const { return 0.2f * static_cast<float>(staff.Lv()); }
    /// One instalment run.
    void DecreaseGold() { staff.pad.Tick(); }

private:
    bool started_ = false;
};
