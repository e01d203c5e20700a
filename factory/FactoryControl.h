#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

class DisplayControl;

/// A production line ("flowLine/normal/<n>"): locked or working view, its saved lock flag and
/// its unlock animation.
class FactoryControl : public engine::Behaviour {
public:
    static constexpr const char* ISLOCK = "ISLOCK";
    /// Seconds the unlock animation may take before the working view is shown anyway.
    static constexpr float UnlockFallbackSeconds = 3.0f;

    /// Line number 1..5 (asset field "bh").
    int bh = 1;
    engine::Handle<engine::Node> UnlockAnim, UnlockMachine, LockMachine;
    /// Where porters collect: the table's sign.
    engine::Handle<engine::Node> DisplaySign;
    engine::Handle<DisplayControl> displayControl;
    /// Opened together with the first hall: no animation.
    bool IsZero = false;

    FactoryControl();
    /// Asset field "bh".
    void Load(const nlohmann::json& params);
    void Start() override;
    bool isLock() const { return m_isLock; }
    /// Stores and saves the flag; opening the line opens one more porter slot.
    void isLock(bool value);
    /// Locked: the locked look and its pad; unlocked: the working line. Animation hidden.
    void SetView();
    /// Working line at once (opened with the first hall).
    void SetView0();
    /// Opens the line and plays its unlock animation, which ends in SetView.
    void UnLockDemo();

private:
    void FindParts();
    engine::Handle<engine::Node> lockPad_;
    bool m_isLock = true;
    bool found_ = false;
};

/// On a line's unlock animation node: the animation's last event shows the working line.
class AniFactoryUnlock : public engine::Behaviour {
public:
    engine::Handle<FactoryControl> factoryControl;
    AniFactoryUnlock();
    void Load(const nlohmann::json& params) { (void)params; }
    void Awake() override;
    /// Called by the animation when it ends.
    void SetUseActive();
};
