#pragma once
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "factory/PressFollow.h"
#include "factory/StaffLevel.h"

namespace engine {
class Animator;
class ParticleEffect;
}  // namespace engine
class TriggerProxy;

/// A line's mold ("moldingMachine/Mold"): its press follows each passing item and, past its
/// centre, shows the item as the line's finished chocolate; its staff level (lump sum, pad
/// "upgradeSign") speeds up the line's container.
class MoldControl : public engine::Behaviour {
public:
    static constexpr const char* MOLDEREMPLOYMONEY = "MOLDEREMPLOYMONEY";
    static constexpr const char* MOLDERMPLOYLV = "MOLDERMPLOYLV";
    static constexpr std::array<int, 6> LvMoney{250, 300, 400, 1000, 2000, 0};

    engine::Handle<engine::Animator> animator;
    PressFollow press;
    /// Line number (the great-grandparent's name); 0 when the name is not a line number.
    int bh = 0;
    engine::Handle<TriggerProxy> ChocoaTrigger;
    engine::Handle<TriggerProxy> UpGradeSign;
    engine::Handle<engine::ParticleEffect> smokeFx;
    StaffLevel staff;

    void Start() override;
    void Update() override;
    /// 0.15 x staff level: what the level adds to the line's container release rate.
    float GetSpeed() const { return 0.15f * static_cast<float>(staff.Lv()); }
    int MoldEmployMoney() const { return staff.Money(); }
    void MoldEmployMoney(int value) { staff.Money(value); }
    int MoldEmployLv() const { return staff.Lv(); }
    void MoldEmployLv(int value) { staff.Lv(value); }
    /// One payment run.
    void DecreaseGold() { staff.pad.Tick(); }

private:
    bool started_ = false;
    /// The mould's hold on its item zone's and pad's contacts.
    std::vector<engine::Connection> proxyLinks_;
};

/// The mold model's behaviour: no logic of its own.
class MoldAniControl : public engine::Behaviour {
public:
    void Load(const nlohmann::json& params) { (void)params; }
};
