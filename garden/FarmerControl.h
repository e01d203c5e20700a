#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <vector>

#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/Tween.h"
#include "engine/nav/NavAgent.h"
#include "player/SleepyWorker.h"

class AttrackControl_Farmer;

/// A farmer's current task.
enum class FarmerCondition { None = 0, AttrackTree = 1, GetBox = 2, MoveBox = 3, Sleep = 4 };

/// A hired farmer: chops its tree (farmer k works tree k - 1) while the tree's box has room,
/// fetches the full box, carries it to the grinder's drop-off and empties it there, then starts
/// over. After a delivery it may fall asleep (one chance in nine) until the player slaps it.
class FarmerControl : public SleepyWorker {
public:
    /// Seconds between re-decisions per task, in FarmerCondition order.
    static constexpr std::array<float, 5> ConditionTime{0.5f, 10.0f, 1.0f, 1.0f, 15.0f};
    /// Seconds of a basket's or a pod's flight.
    static constexpr float FlySeconds = 0.5f;

    /// The node with the animation controller (float "speed", "movespeed", trigger "getCocoa",
    /// bools "Carrying" and "dizzy").
    engine::Handle<engine::Node> animator;
    /// The basket carried on the back ("woodBacket"), hidden unless carrying.
    engine::Handle<engine::Node> Box;
    /// The cocoa models in the basket (children of its first child).
    std::vector<engine::Handle<engine::Node>> CocoaSum;
    /// Farmer number (1-based) = tree number + 1.
    int bh = 0;
    bool hasBox = false;
    engine::Handle<engine::NavAgent> m_Agent;
    engine::Handle<AttrackControl_Farmer> attrackControl_Farmer;
    FarmerCondition farmerCondition = FarmerCondition::None;
    float nowTime = 0.0f;
    /// Timer rate.
    float behaviourSpeed = 1.0f;
    bool IsBoxEmpty = true;
    /// The grinder's drop-off in the factory, world position.
    glm::vec3 machine{2.0f, 0.0f, -17.0f};
    /// "hitFX": played on waking.
    engine::Handle<engine::Node> fxhit;

    FarmerControl();
    /// Asset field: "machine" ([x, y, z], the drop-off).
    void Load(const nlohmann::json& params);
    /// Set up by the slot right after the farmer is taken from the pool.
    void OnStart(int _bh);
    void Update() override;

    /// A tree's box hands itself over from world `startPos`.
    void AddBox(glm::vec3 startPos);
    /// The grinder's drop-off empties the basket towards world `EndPos`.
    void UseBox(glm::vec3 EndPos);
    /// Ends a chopping wait at once.
    void NextTime() { nowTime += 10.0f; }
    void AniAttackCocoaTree();
    /// One hit through the chopping range (the chop animation's impact).
    void JudgeAttrackTree();
    /// Falls asleep: "dizzy", the sleep effect.
    void AdddizzyFx();
    void RemovedizzyFx() override;
    bool IsAsleep() const override { return farmerCondition == FarmerCondition::Sleep; }
    /// Level-up effect after `waitTime` seconds.
    void AddFxLv(float waitTime);
    void CocoaSumActive(bool active);
    /// A basket is flying onto the farmer's back now.
    bool BoxFlying() const { return flying_.IsPlaying(); }

private:
    void Decide();
    void GoToBox(engine::Node* holder);
    void SetDestination(const glm::vec3& target);
    void AddFxLvTrue();

    bool started_ = false;
    engine::TweenHandle flying_;
    /// The tree last walked to for chopping: a standing chopper turns to face it.
    engine::Handle<engine::Node> tree_;
};
