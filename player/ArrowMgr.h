#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "framework/Singleton.h"

/// The guide-arrow tutorial of a world: a chain of markers (tree, factory intake, line output,
/// shelf, counter) shown one at a time as the player's progress meets each step's condition,
/// and the arrow over the player's head pointing at the current one. Only the end is saved.
class ArrowMgr : public Singleton<ArrowMgr> {
public:
    static constexpr const char* ENDNOW = "ENDNOW";
    /// Steps of a full marker set; step `StepCount` is the end.
    static constexpr int StepCount = 5;
    /// Ground-plane distance from the current marker within which the head arrow hides, metres.
    static constexpr float NearDistance = 2.0f;
    /// How long the camera looks at the first marker a world's guide shows, seconds, when it
    /// lies farther than `GlanceDistance` metres from the player (off the opening screen).
    static constexpr float GlanceSeconds = 2.5f;
    static constexpr float GlanceDistance = 7.0f;
    /// The walk to the marker is asked again once the player has moved this far, metres.
    static constexpr float RepathDistance = 0.5f;

    engine::Handle<engine::Node> ArrowF;
    /// This world's marker set (pool folder "MainRoad", asset "Arrow/" + world).
    engine::Handle<engine::Node> Arrow;
    /// The markers in child order, step 0 first.
    std::vector<engine::Handle<engine::Node>> ArrowSum;
    /// The step reached (0..StepCount) and the step shown.
    int num = 0;
    int numnow = 0;
    /// Whether the condition to pass on from step `reached` (0..StepCount-1) holds now.
    using StepCondition = std::function<bool(int reached)>;
    /// The screen-border pointer (pool "Player"/"EdgePointer", under `ArrowF`).
    engine::Handle<engine::Node> Pointer;
    /// Something called in that the player should see (the advertisement bus on its run): while
    /// it is out in the world the edge pointer shows it ahead of the guide's marker.
    void CallIn(engine::Node* target) { callTarget = target; }
    /// `target` has gone back out of sight: the edge pointer returns to the guide (another
    /// call-in that replaced it stays).
    void CallOut(const engine::Node* target) {
        if (callTarget.Get() == target) callTarget.Reset();
    }

    /// The step conditions read the garden, the factory and the market, so the game's
    /// composition hands them over; until then (or given none) no step passes.
    void SetStepCondition(StepCondition condition) { stepPassed_ = std::move(condition); }

    /// Loads this world's end flag, creates "ArrowF" and takes the marker set.
    void Init();
    /// Takes the marker set from the pool under `ArrowF` and collects its markers; a missing
    /// set logs and leaves the guide without markers (hidden, and never finished).
    void InitArrow();
    /// Advances through every step whose condition holds and shows only the current marker.
    void ArrowBh();
    /// The guide is over, or has nothing (more) to show.
    bool IsEnd() const;
    /// Hides every marker.
    void UnActive();
    /// World teardown: destroys `ArrowF` and starts the steps again at 0.
    void Clear();
    /// The player's per-frame guide step: advances, then points `arrow` (the head arrow) along
    /// the walk to the current marker (at the next corner of the navmesh path, so never through
    /// a fence; straight at the marker without a path), hides it near the marker, and saves the
    /// end once it is reached. The first marker shown in a world, when far, gets a camera glance.
    void PlayerStep(engine::Node* arrow);
    /// The marker currently shown, or null (guide over, or no markers).
    engine::Node* Target() const;
    /// The ground point the head arrow last pointed at (the next corner of the walk).
    glm::vec3 AimPoint() const { return pointedAt_; }

    /// The tutorial of this world has ended (until then customers want one milk chocolate).
    bool endnow() const { return m_endnow; }
    /// Stores and saves the end flag ("ENDNOW" + world).
    void endnow(bool value);

private:
    /// Where the head arrow should point from `from` (arrow height kept): the first corner of
    /// the walk to `marker` that is not underfoot.
    glm::vec3 NextCorner(const glm::vec3& from, const glm::vec3& marker);
    /// Hands the edge pointer what it should show this frame.
    void AimPointer();

    engine::Handle<engine::Node> callTarget;
    bool m_endnow = false;
    StepCondition stepPassed_;
    /// The first marker of this world's guide has had its camera glance.
    bool glanced_ = false;
    /// The walk last asked for: from where, to where, and its corners.
    bool pathValid_ = false;
    glm::vec3 pathFrom_{0.0f};
    glm::vec3 pathTo_{0.0f};
    std::vector<glm::vec3> corners_;
    glm::vec3 pointedAt_{0.0f};  ///< where the head arrow last pointed
};
