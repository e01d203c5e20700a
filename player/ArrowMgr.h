#pragma once
#include <cstdint>
#include <functional>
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

    engine::Handle<engine::Node> ArrowF;
    /// This world's marker set (pool folder "MainRoad", asset "Arrow/" + world).
    engine::Handle<engine::Node> Arrow;
    /// The markers in child order, step 0 first.
    std::vector<engine::Handle<engine::Node>> ArrowSum;
    /// The step reached (0..StepCount) and the step shown.
    int num = 0;
    int numnow = 0;
    /// Whether the condition to pass on from step `reached` (0..StepCount-1) holds now. The
    /// conditions read the garden, the factory and the market, so the game's composition sets
    /// this; unset, no step passes.
    std::function<bool(int reached)> StepPassed;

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
    /// The player's per-frame guide step: advances, then points `arrow` (the head arrow) at
    /// the current marker, hides it near the marker, and saves the end once it is reached.
    void PlayerStep(engine::Node* arrow);

    /// The tutorial of this world has ended (until then customers want one milk chocolate).
    bool endnow() const { return m_endnow; }
    /// Stores and saves the end flag ("ENDNOW" + world).
    void endnow(bool value);

private:
    bool m_endnow = false;
    /// The head arrow as last turned: its transform version after the turn and the point it
    /// faces. While both stand, turning it again would write the rotation it has.
    engine::Handle<engine::Node> pointed_;
    uint64_t pointedVersion_ = 0;
    glm::vec3 pointedAt_{0.0f};
};
