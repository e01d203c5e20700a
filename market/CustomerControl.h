#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "market/CustomerSearchCdt.h"

namespace engine {
class NavAgent;
class ParticleEffect;
}  // namespace engine
class DisplayGoodsControl;

/// A customer: walks to a shelf of the kind it wants, is handed chocolates there, queues at a
/// counter and leaves once served, or leaves disappointed when it finds nothing. It walks as a
/// navigation agent; a customer whose way stays blocked gives up rather than stand for good.
class CustomerControl : public engine::Behaviour {
public:
    /// Where leaving customers walk to, and how close counts as out.
    static constexpr glm::vec3 ExitPos{35.0f, 0.0f, 0.0f};
    static constexpr float ExitReach = 3.0f;
    /// The front part of the market, where an empty-handed walker may give up: z below this.
    static constexpr float FrontZ = 5.0f;
    /// Within this of the checkout entry the customer goes on to its queue spot.
    static constexpr float StartReach = 0.5f;
    /// Seconds a customer may make no headway towards a goal it has not reached before it gives
    /// up (and, already leaving, is taken away).
    static constexpr float BlockedSeconds = 60.0f;
    /// Closer than this to its goal a customer waits there and is not blocked, metres.
    static constexpr float WaitingReach = 2.5f;
    /// Customers sharing a shelf spot or the checkout entry stand side by side: each keeps its
    /// own offset within these half-widths (along the spot's x and z), metres.
    static constexpr float SpreadX = 1.3f;
    static constexpr float SpreadZ = 0.35f;

    int NeedBh = 1;
    int NeedNum = 2;
    int chocolateBh = 1;
    int chocolateMaxNum = 2;
    int chocolateNowNum = 0;
    int GiveMoneyNum = 20;
    CustomerSearchCdt customerSearchCdt = CustomerSearchCdt::Chocolate;
    CustomerHandCdt customerHandCdt = CustomerHandCdt::None;
    CustomerFace customerFace = CustomerFace::None;
    /// Set on the asset ("customerBus": 1 for the bus's customers).
    CustomerBus customerBus = CustomerBus::None;
    float nowNum = 0.0f;
    float speed = 1.0f;
    std::array<float, 3> TimeList{3.0f, 5.0f, 5.0f};
    float nextNum = 50.0f;
    int waitTimes = 0;
    engine::Handle<engine::Node> StartPos;
    engine::Handle<engine::Node> nowCount;
    bool HasStart = false;
    std::vector<engine::Handle<engine::Node>> ChocolateEnd, ChocolateEnd1;
    engine::Handle<engine::Node> DialogNeed, NeedList, NeedList1, DialogNeedNum;
    std::vector<engine::Handle<engine::Node>> DialogNeedList, DialogNeedList1;
    /// The bubble's picture (under "Dialog") and its "x12" badge with its label: the market
    /// folds the bubbles of customers standing together into one (CustomerMgr).
    engine::Handle<engine::Node> DialogBG, DialogCount, DialogCountNum;
    engine::Handle<engine::ParticleEffect> happy, sad;
    /// Seconds alive since spawned (for the market's health checks).
    float aliveSeconds = 0.0f;

    CustomerControl();
    /// Asset field "customerBus" (0 or 1).
    void Load(const nlohmann::json& params);
    void Awake() override;
    void Start() override;
    void Update() override;
    /// Sets the need: kind and count.
    void ChangeNeed(int _NeedBh, int _NeedNum);
    bool IsChocolateMax() const { return chocolateNowNum >= chocolateMaxNum; }
    /// Takes one chocolate from the shelf slot `startPos`.
    void GetChocolate(engine::Node* startPos);
    /// The counter assigns queue spot `now`.
    void SetDis(engine::Node* now);
    /// Redraws the need bubble and the mood.
    void ReSetUI();
    /// Resets for a new life.
    void Init();
    /// Shows both mood effects' objects and stops them.
    void StopPy();
    /// Shows or hides both mood effects' objects.
    void pyActive(bool active);
    /// Resets and goes back to the pool.
    void RecycleCustomer();
    /// Sets the goal (the timer runs out at once, so the new goal acts next frame).
    void SetGoal(CustomerSearchCdt goal);
    /// Walks to world `target`; false when no way is known there.
    bool WalkTo(const glm::vec3& target);
    /// Walks to a spot that several customers share, at this customer's own place beside it.
    bool WalkBeside(const engine::Node& spot);
    /// Walks to its place at the shelf whose customers' spot is `spot` (a front place, or one in
    /// the waiting block behind), giving up any place at another shelf.
    void StandAt(engine::Node& spot);
    engine::NavAgent* Agent() const;

private:
    void Collect();
    void ApplyNeed();
    void SetHandModels();
    void UpdateChocolate(float dt);
    void UpdateCounter(float dt);
    void UpdateHome(float dt);
    void WatchHeadway(float dt);
    void GiveUp();
    /// Walks aside for a moment, then on to its goal again (see WatchHeadway).
    void Sidestep();
    /// Gives up its place at a shelf, if it holds one.
    void LeaveShelf();
    /// Walks to its place in the block of those waiting for a queue spot; gives it up.
    void WaitAtEntry();
    void LeaveEntry();
    /// Follows its place at the shelf when the places there have changed hands.
    void FollowPlace();
    /// Holds a place in the waiting block of a shelf.
    bool WaitsForFrontPlace() const;
    /// Whether it holds a front place at an open shelf of its kind that (with `needStock`) has
    /// goods on show.
    bool KeepsFrontPlace(bool needStock) const;

    bool collected_ = false;
    bool started_ = false;
    /// Gave up (blocked or nothing to buy): leaves sad whatever it holds.
    bool gaveUp_ = false;
    /// Holds a place in the block beside the checkout until a queue spot is assigned.
    bool waitingAtEntry_ = false;
    engine::Handle<engine::Node> dialogRoot_;
    engine::Handle<engine::Node> animator_;
    engine::Handle<engine::NavAgent> agent_;
    // Headway watch: the goal walked to, the best distance to it so far, seconds without gain.
    bool hasGoal_ = false;
    glm::vec3 goal_{0.0f};
    float bestDistance_ = 0.0f;
    float blocked_ = 0.0f;
    /// Seconds left of a step aside, and the side of the next one (+1 left, -1 right).
    float sidestep_ = 0.0f;
    float sidestepSide_ = 1.0f;
    /// The shelf it holds a place at, and the shelf's place revision it last walked by.
    engine::Handle<DisplayGoodsControl> standShelf_;
    int placeRevision_ = -1;
    /// This life's place beside shared spots (drawn at Init).
    glm::vec2 spread_{0.0f};
    /// Heading last given to the body (radians), and whether the bubbles hold their orientation.
    float yaw_ = 100.0f;
    bool bubbleSet_ = false;
    /// Walking rate last handed to the animator (-1: none yet this life).
    float animRate_ = -1.0f;
};
