#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "factory/MachineCondition.h"

class RoasterTrigger;
class disintegratorControl;

/// The first hall ("flowLine/0"): the grinder's cocoa store and its work and release cycles
/// that put chocolate items onto spline 0, numbered over the open lines in turn; and the
/// hall's locked, unlocking and working views.
class Factory0Control : public engine::Behaviour {
public:
    static constexpr const char* COCOANUM = "COCOANUM";
    /// Cocoa one farmer's delivery puts in the store, whatever its basket showed.
    static constexpr int FarmerDelivery = 10;
    /// Seconds the hall's unlock animation may take before the working view is shown anyway.
    static constexpr float UnlockFallbackSeconds = 3.0f;

    engine::Handle<engine::Node> UnlockAnim, UnlockMachine, LockMachine;
    engine::Handle<engine::Node> FxCocoaSmoke;
    engine::Handle<engine::Node> FxCocoa;
    engine::Handle<engine::Node> AniMachine;
    engine::Handle<engine::Node> cocoaEnd;
    int cocoaNumMax = 100;
    engine::Handle<engine::Node> cocoaText;
    float nowTime = 1.0f;
    float maxTime = 1.0f;
    MachineCondition machineCondition = MachineCondition::Lock;
    bool CanLongChocolate = false;
    int LongChocolateTimes = 2;
    int LongChocolateTimesMax = 2;
    float nowTime2 = 1.5f;
    float maxTime2 = 1.5f;
    /// Production rate factor of both cycles and of the released items' follow speed:
    /// (1 + 0.8 x roaster staff level) x (1 + 0.2 x grinder staff level).
    float speedRate = 1.0f;
    engine::Handle<RoasterTrigger> roasterTrigger;
    /// The grinder's staff level at "disintegratorStaff" under "UnlockMachine".
    engine::Handle<disintegratorControl> disintegrator;
    /// Line the next item is meant for.
    int ShutNowNum = 1;
    /// World point where items are released.
    glm::vec3 InitPos{6.6f, 0.4f, -17.17f};

    Factory0Control();
    /// Finds the parts, loads the store and shows the hall's view (called by the factory manager).
    void OnStart();
    void Update() override;
    /// A body entered the drop-off zone.
    void OnTriggerEnterUnLock(engine::Node& contact);
    /// Adds `n` cocoa to the store (cut at the capacity).
    void AddCocoaNum(int n);
    /// Removes one cocoa (never below 0) and refreshes.
    void DecreaseCococa();
    /// Refreshes the counter and the working state.
    void ReSetUI();
    /// Goes idle.
    void StopMachine();
    int cocoaNum() const { return m_cocoaNum; }
    /// Stores and saves the store.
    void cocoaNum(int value);
    /// Locked, or working view, by the factory level.
    void SetView();
    /// Plays the hall's unlock animation; it ends in SetView.
    void UnLockDemo();

private:
    void OnceMachine();
    void OnceMachineLongChocolate();
    void CreateLongChocolate();
    int m_cocoaNum = 0;
    bool started_ = false;
    engine::Handle<engine::Node> lockPad_;
};

/// On the first hall's unlock animation node: the animation's last event shows the working hall.
class AniFactory0Unlock : public engine::Behaviour {
public:
    engine::Handle<Factory0Control> factory0Control;
    AniFactory0Unlock();
    void Load(const nlohmann::json& params) { (void)params; }
    void Awake() override;
    /// Called by the animation when it ends.
    void SetUseActive();
};
