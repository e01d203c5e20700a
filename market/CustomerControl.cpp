/*
 * Drives one customer through three goals in turn: a shelf, the checkout and the way out. Update
 * first passes the agent's speed and heading to the animator and body, then lets the handler of
 * the current goal act, and last checks that the walk still gets closer to its target. The
 * handlers share one timer, nowNum, which runs up to the goal's TimeList entry before a decision
 * is made; SetGoal presets it so that a new goal decides at once. Places in the shelf and entry
 * crowds are held by this node and have to be given back, which SetGoal, SetDis and Init see to.
 * Init starts every life, both from Start and on recycling.
 */
#include "market/CustomerControl.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/ParticleEffect.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/nav/NavAgent.h"
#include "framework/LevelMgr.h"
#include "market/ChocolateFlight.h"
#include "market/CounterControl.h"
#include "market/CrowdPlaces.h"
#include "market/CustomerMgr.h"
#include "market/DisplayGoodsControl.h"
#include "market/DisplayGoodsRoot.h"
#include "market/MarketMgr.h"
#include "player/AnimatorParams.h"
#include "player/ChocolateEndControl.h"
#include "player/LabelText.h"

CL_REGISTER_COMPONENT(CustomerControl);

namespace {

void Show(const engine::Handle<engine::Node>& n, bool active) {
    if (engine::Node* node = n.Get()) node->SetActive(active);
}

// Reads only the node's own active flag, not its parents'. An empty handle counts as not shown,
// which lets callers dereference the handle after this test.
bool Shown(const engine::Handle<engine::Node>& n) {
    const engine::Node* node = n.Get();
    return node && node->ActiveSelf();
}

float GroundDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// A customer blocked by others within this of the checkout entry counts as there.
constexpr float kStartCrowdReach = 2.0f;
// Serves two tests: above it the body turns to its heading, below it a customer near the checkout
// entry counts as held up.
constexpr float kStandingSpeed = 0.2f;
constexpr float kTurnStep = 0.017f;  // radians
// Headway that resets the blocked clock, metres.
constexpr float kHeadway = 0.5f;
// A walker making no headway for this long steps aside for a moment and tries again: a crowd
// agent's avoidance can stall behind a single standing body near a corner (seconds, metres).
constexpr float kSidestepAfter = 6.0f;
constexpr float kSidestepSeconds = 1.2f;
constexpr float kSidestepLength = 1.5f;

}  // namespace

CustomerControl::CustomerControl() = default;

// Only the value 1 marks a bus customer; any other number falls back to None.
void CustomerControl::Load(const nlohmann::json& params) {
    customerBus = engine::JsonRead::Int(params, "customerBus", 0) == 1 ? CustomerBus::Is : CustomerBus::None;
}

void CustomerControl::Awake() {
    Collect();
}

// Called from both Awake and Init, so the handles are there whichever runs first; the flag makes
// later calls return at once. A missing part is left as an empty handle, which the users of these
// handles test for.
void CustomerControl::Collect() {
    if (collected_) return;
    collected_ = true;
    engine::Node* self = GetNode();
    agent_ = self->GetComponent<engine::NavAgent>();
    if (!agent_) engine::Log::Warningf("CustomerControl: {} has no NavAgent", self->Path());
    animator_ = AnimatorParams::Find(self);
    DialogNeed = self->Find("Dialog");
    NeedList = self->Find("Dialog/dialogBG/List");
    NeedList1 = self->Find("Dialog/dialogBG/List1");
    if (!DialogNeed || !NeedList || !NeedList1)
        engine::Log::Warningf("CustomerControl: {} lacks its need bubble \"Dialog/dialogBG/List\"/\"List1\"",
                              self->Path());
    // Child order matters: ReSetUI shows the entry at kind minus one, so the first child has to be
    // the picture for kind 1.
    auto entries = [](const engine::Handle<engine::Node>& list,
                      std::vector<engine::Handle<engine::Node>>& out) {
        out.clear();
        if (engine::Node* l = list.Get())
            for (const auto& c : l->Children()) out.emplace_back(c.get());
    };
    entries(NeedList, DialogNeedList);
    entries(NeedList1, DialogNeedList1);
    dialogRoot_ = self->Find("dialog_root");
    DialogBG = self->Find("Dialog/dialogBG");
    DialogCount = self->Find("Dialog/dialogBG/count");
    DialogCountNum = self->Find("Dialog/dialogBG/count/num");
    engine::Node* h = self->Find("EmojiHappy");
    engine::Node* s = self->Find("EmojiDisappointed");
    happy = h ? h->GetComponent<engine::ParticleEffect>() : nullptr;
    sad = s ? s->GetComponent<engine::ParticleEffect>() : nullptr;
    if (!happy || !sad) engine::Log::Warningf("CustomerControl: {} lacks its mood effects", self->Path());
    // Child order is the filling order here: GetChocolate uses the number already held as the
    // index of the next slot.
    auto slots = [self](const char* path, std::vector<engine::Handle<engine::Node>>& out) {
        out.clear();
        if (engine::Node* f = self->Find(path))
            for (const auto& c : f->Children()) out.emplace_back(c.get());
        else
            engine::Log::Warningf("CustomerControl: {} has no \"{}\"", self->Path(), path);
    };
    slots("ChocolateEndF", ChocolateEnd);
    slots("ChocolateEndF1", ChocolateEnd1);
}

void CustomerControl::Start() {
    Init();
    started_ = true;
}

engine::NavAgent* CustomerControl::Agent() const {
    return agent_.Get();
}

// Values out of range are pulled in and logged, so a count of 0 becomes 1. Chocolates already in
// hand are kept, as chocolateNowNum is not touched.
void CustomerControl::ChangeNeed(int _NeedBh, int _NeedNum) {
    NeedBh = std::clamp(_NeedBh, 1, MarketMgr::KindCount);
    NeedNum = std::max(_NeedNum, 1);
    if (NeedBh != _NeedBh || NeedNum != _NeedNum)
        engine::Log::Warningf("CustomerControl: need of kind {} x {} adjusted to kind {} x {}", _NeedBh,
                              _NeedNum, NeedBh, NeedNum);
    // Before Start only the wish is stored; the Init call in Start then applies it together with
    // the hand models and the bubble.
    if (!started_) return;
    ApplyNeed();
    SetHandModels();
    ReSetUI();
}

// Copies the wish into the fields the rest of the class works with. The payment grows with both
// kind and count: 3 pieces of kind 2 give 10 * 2 * 3 = 60.
void CustomerControl::ApplyNeed() {
    chocolateBh = NeedBh;
    chocolateMaxNum = NeedNum;
    GiveMoneyNum = 10 * chocolateBh * chocolateMaxNum;
}

void CustomerControl::SetHandModels() {
    // Kind 1 gives code 3, kind 2 gives 5. GetChocolate builds the same code for the flying piece,
    // so the two formulas have to stay equal or the piece would change its look in the hand.
    const int code = 2 * chocolateBh + 1;
    for (auto* list : {&ChocolateEnd, &ChocolateEnd1})
        for (const auto& h : *list)
            if (engine::Node* slot = h.Get())
                if (auto* view = slot->GetComponent<ChocolateEndControl>()) view->OnStart(code);
}

// ApplyNeed has to come before SetHandModels and ReSetUI, since both read chocolateBh. The goal is
// set directly rather than through SetGoal, so nowNum starts at 0 and the first shelf search comes
// only after the full TimeList[0], 3 seconds at speed 1.
void CustomerControl::Init() {
    Collect();
    Show(DialogNeed, false);
    // A new life stands for itself until the market folds its bubble again.
    Show(DialogBG, true);
    Show(DialogCount, false);
    bubbleSet_ = false;
    Show(NeedList, false);
    Show(NeedList1, false);
    Show(dialogRoot_, false);
    for (const auto& e : DialogNeedList) Show(e, false);
    for (const auto& e : DialogNeedList1) Show(e, false);
    for (const auto& e : ChocolateEnd) Show(e, false);
    for (const auto& e : ChocolateEnd1) Show(e, false);
    ApplyNeed();
    customerFace = CustomerFace::None;
    chocolateNowNum = 0;
    customerHandCdt = CustomerHandCdt::None;
    customerSearchCdt = CustomerSearchCdt::Chocolate;
    AnimatorParams::SetBool(animator_.Get(), "carrying", false);
    // A real rate is not negative, so the next Update with an agent is sure to write both animator
    // values.
    animRate_ = -1.0f;
    waitTimes = 0;
    SetHandModels();
    nowNum = 0.0f;
    HasStart = false;
    nowCount.Reset();
    StartPos.Reset();
    LeaveShelf();
    LeaveEntry();
    gaveUp_ = false;
    hasGoal_ = false;
    blocked_ = 0.0f;
    sidestep_ = 0.0f;
    aliveSeconds = 0.0f;
    spread_ = glm::vec2(engine::Random::Range(-SpreadX, SpreadX), engine::Random::Range(-SpreadZ, SpreadZ));
    ReSetUI();
}

// Draws from the current goal and hand state, so callers change those first. At the Counter goal
// nothing is redrawn and the bubble keeps its last count.
void CustomerControl::ReSetUI() {
    const bool world1 = LevelMgr::Instance().level() == 1;
    switch (customerSearchCdt) {
        case CustomerSearchCdt::Chocolate: {
            auto& entries = world1 ? DialogNeedList1 : DialogNeedList;
            for (const auto& e : entries) Show(e, false);
            // A kind of 0 would wrap to a huge index here and fail the size test below, leaving
            // the bubble without an entry instead of reading out of range.
            const auto index = static_cast<size_t>(chocolateBh - 1);
            if (index < entries.size())
                if (engine::Node* entry = entries[index].Get()) {
                    DialogNeedNum = entry->Find("num");
                    LabelText::Set(DialogNeedNum.Get(),
                                   std::to_string(chocolateNowNum) + "/" + std::to_string(chocolateMaxNum));
                    entry->SetActive(true);
                }
            Show(world1 ? NeedList1 : NeedList, true);
            Show(DialogNeed, true);
            // Update orients only bubbles that are shown, so one that has just appeared needs its
            // angles set again even if the customer does not turn.
            bubbleSet_ = false;
            break;
        }
        case CustomerSearchCdt::Counter:
            break;
        case CustomerSearchCdt::Home: {
            for (const auto& e : DialogNeedList) Show(e, false);
            for (const auto& e : DialogNeedList1) Show(e, false);
            // Full hands alone are not enough: a customer that gave up on its way to pay still
            // leaves sad.
            const bool pleased = customerHandCdt == CustomerHandCdt::full && !gaveUp_;
            engine::ParticleEffect* play = pleased ? happy.Get() : sad.Get();
            engine::ParticleEffect* stop = pleased ? sad.Get() : happy.Get();
            if (stop) stop->Stop();
            if (play) {
                // pyActive may have hidden the effect's object, so it is switched on before
                // playing.
                play->GetNode()->SetActive(true);
                play->Play();
            }
            customerFace = pleased ? CustomerFace::Happy : CustomerFace::Sad;
            Show(DialogNeed, false);
            break;
        }
    }
}

void CustomerControl::StopPy() {
    for (engine::ParticleEffect* p : {happy.Get(), sad.Get()}) {
        if (!p) continue;
        p->GetNode()->SetActive(true);
        p->Stop(true);
    }
}

void CustomerControl::pyActive(bool active) {
    for (engine::ParticleEffect* p : {happy.Get(), sad.Get()})
        if (p) p->GetNode()->SetActive(active);
}

// Init runs before the node is handed over, so its crowd places, queue spot and hand models are
// cleared before the manager gets it. Callers return right afterwards, because the state they were
// working on has been reset.
void CustomerControl::RecycleCustomer() {
    if (CounterControl* counters = MarketMgr::Instance().counterControl.Get()) counters->ForgetCustomer(this);
    Init();
    CustomerMgr::Instance().RemoveCustomer(GetNode());
}

// The default nextNum of 50 exceeds each default TimeList entry, so the new handler decides on its
// first call. Clearing hasGoal_ pauses the headway watch until the next WalkTo. The agent itself
// is not stopped and keeps its old destination until then.
void CustomerControl::SetGoal(CustomerSearchCdt goal) {
    if (goal != CustomerSearchCdt::Chocolate) LeaveShelf();
    if (goal != CustomerSearchCdt::Counter) LeaveEntry();
    customerSearchCdt = goal;
    nowNum = nextNum;
    hasGoal_ = false;
    blocked_ = 0.0f;
}

bool CustomerControl::WalkTo(const glm::vec3& target) {
    engine::NavAgent* agent = agent_.Get();
    // The handlers ask for the same target again every few seconds. Only a target more than 5 cm
    // away from the last one restarts the blocked clock; otherwise those repeats would keep it
    // from ever reaching BlockedSeconds.
    if (!hasGoal_ || GroundDistance(goal_, target) > 0.05f) {
        hasGoal_ = true;
        goal_ = target;
        bestDistance_ = GroundDistance(GetNode()->Position(), target);
        blocked_ = 0.0f;
    }
    return agent && agent->SetDestination(target);
}

// The offset stays the same for a whole life, so repeated calls for one spot yield one target and
// do not restart the blocked clock.
bool CustomerControl::WalkBeside(const engine::Node& spot) {
    return WalkTo(spot.Position() + spot.Right() * spread_.x + spot.Forward() * spread_.y);
}

// The shelf is looked up on the spot's parent. A spot without one has no crowd places, so the
// customer just walks beside it.
void CustomerControl::StandAt(engine::Node& spot) {
    engine::Node* parent = spot.Parent();
    DisplayGoodsControl* shelf = parent ? parent->GetComponent<DisplayGoodsControl>() : nullptr;
    if (!shelf) {
        WalkBeside(spot);
        return;
    }
    // Only a change of shelf gives the place up; at the same shelf Take returns the place already
    // held.
    if (standShelf_.Get() != shelf) LeaveShelf();
    standShelf_ = shelf;
    CrowdPlaces& places = shelf->Places();
    WalkTo(places.Take(*GetNode()));
    // Read after Take, which can itself raise the revision; an earlier reading would make
    // FollowPlace react to this customer's own move.
    placeRevision_ = places.Revision();
}

void CustomerControl::LeaveShelf() {
    if (DisplayGoodsControl* shelf = standShelf_.Get()) shelf->Places().Release(*GetNode());
    standShelf_.Reset();
    placeRevision_ = -1;
}

bool CustomerControl::WaitsForFrontPlace() const {
    DisplayGoodsControl* shelf = standShelf_.Get();
    return shelf && !shelf->Places().InFront(*GetNode());
}

// Runs on each shelf frame without a decision, so the revision is compared first and the usual
// frame costs next to nothing. After a change, Take returns the place now held, which may be a
// front place that was passed on to this customer.
void CustomerControl::FollowPlace() {
    DisplayGoodsControl* shelf = standShelf_.Get();
    if (!shelf) return;
    CrowdPlaces& places = shelf->Places();
    if (places.Revision() == placeRevision_) return;
    placeRevision_ = places.Revision();
    WalkTo(places.Take(*GetNode()));
}

bool CustomerControl::KeepsFrontPlace(bool needStock) const {
    DisplayGoodsControl* shelf = standShelf_.Get();
    // The kind is compared again because ChangeNeed can alter it while the customer already stands
    // at a shelf.
    if (!shelf || shelf->bh != chocolateBh || shelf->displayGoodsCondition != DisplayGoodsCondition::UnLock ||
        !shelf->Places().InFront(*GetNode()))
        return false;
    if (!needStock) return true;
    const DisplayGoodsRoot* root = shelf->nowdisplayGoodsRoot.Get();
    return root && root->nowNum > 0;
}

// The piece is counted at once, while its model is still to fly, so the need cannot be overfilled
// by pieces in the air. Without a start node or a free slot the flight is left out but the piece
// still counts.
void CustomerControl::GetChocolate(engine::Node* startPos) {
    const bool world1 = LevelMgr::Instance().level() == 1;
    auto& slots = world1 ? ChocolateEnd1 : ChocolateEnd;
    const int index = chocolateNowNum;
    engine::Node* slot =
        index < static_cast<int>(slots.size()) ? slots[static_cast<size_t>(index)].Get() : nullptr;
    if (startPos && slot) {
        engine::Node* item =
            ChocolateFlight::Take(2 * chocolateBh + 1, GetNode(), startPos->Position(), startPos->Rotation());
        // The callback runs later, when the slot's node may be gone, so it holds a checkable
        // handle rather than the pointer.
        engine::Handle<engine::Node> slotH(slot);
        ChocolateFlight::Fly(item, slot, GetNode(), [slotH] {
            if (engine::Node* s = slotH.Get()) s->SetActive(true);
        });
    }
    ++chocolateNowNum;
    ReSetUI();
    customerHandCdt = chocolateNowNum >= chocolateMaxNum ? CustomerHandCdt::full : CustomerHandCdt::Carry;
    AnimatorParams::SetBool(animator_.Get(), "carrying", true);
}

// A customer that has not passed the entry yet is sent there first, and UpdateCounter takes it on
// to the spot; one that has passed it walks straight to the spot.
void CustomerControl::SetDis(engine::Node* now) {
    nowCount = now;
    LeaveEntry();
    if (HasStart) {
        if (now) WalkTo(now->Position());
    } else if (engine::Node* start = StartPos.Get()) {
        WalkTo(start->Position());
    }
}

void CustomerControl::Update() {
    engine::Scene* scene = GetScene();
    const float dt = scene ? scene->Time().deltaTime : 0.0f;
    aliveSeconds += dt;
    bool turned = false;
    if (engine::NavAgent* agent = agent_.Get()) {
        const glm::vec3 vel = agent->Velocity();
        const float v = glm::length(vel);
        // Scaled to the agent's own top speed: moving at 1.5 with a speed of 3 gives 0.5. An agent
        // speed of 0 gives 0 rather than a division by zero.
        const float rate = agent->speed > 0.0f ? v / agent->speed : 0.0f;
        // A standing customer's rate stays 0: the animator already holds it.
        if (rate != animRate_) {
            animRate_ = rate;
            AnimatorParams::SetFloat(animator_.Get(), "speed", rate);
            AnimatorParams::SetFloat(animator_.Get(), "movespeed", rate);
        }
        // Walkers face where they go; a turn of less than a degree is not worth a new pose.
        if (v > kStandingSpeed) {
            const float yaw = std::atan2(vel.x, vel.z);
            // The initial yaw_ of 100 lies outside what atan2 returns, so the first heading always
            // passes. A heading that crosses from pi to -pi also passes, and merely sets nearly
            // the same pose again.
            if (std::abs(yaw - yaw_) > kTurnStep) {
                yaw_ = yaw;
                GetNode()->SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
                turned = true;
            }
        }
    }
    // The bubbles keep one orientation however the customer turns.
    if (turned || !bubbleSet_) {
        if (Shown(DialogNeed)) DialogNeed->SetEulerAngles(glm::vec3(50, 0, 0));
        if (Shown(dialogRoot_)) dialogRoot_->SetEulerAngles(glm::vec3(50, 0, 0));
        bubbleSet_ = true;
    }
    switch (customerSearchCdt) {
        case CustomerSearchCdt::Chocolate:
            UpdateChocolate(dt);
            break;
        case CustomerSearchCdt::Counter:
            UpdateCounter(dt);
            break;
        case CustomerSearchCdt::Home:
            UpdateHome(dt);
            break;
    }
    // UpdateHome can recycle the customer inside the switch above, so headway is measured only for
    // a body still active in the scene.
    if (GetNode()->ActiveInHierarchy()) WatchHeadway(dt);
}

void CustomerControl::UpdateChocolate(float dt) {
    if (nowNum >= TimeList[0]) {
        // A customer already at the front of a shelf fit for the search stays there (the pick
        // among the kind's shelves is still drawn) rather than trade places across the aisle.
        auto& market = MarketMgr::Instance();
        if (engine::Node* spot = market.GetChocolateBh2GoodsPos(chocolateBh)) {
            if (!KeepsFrontPlace(true)) StandAt(*spot);
        } else if (engine::Node* open = market.GetChocolateBh2GoodsPosNull(chocolateBh)) {
            // A customer that already holds something does not give up here; it stays where it is
            // and waits for more.
            if (chocolateNowNum > 0) {
                waitTimes = 0;
            } else {
                if (!KeepsFrontPlace(false)) StandAt(*open);
                if (customerBus != CustomerBus::Is && GetNode()->Position().z < FrontZ) {
                    ++waitTimes;
                    // The first count leaves it waiting and the second, at a later decision, sends
                    // it home. Bus customers and those at z of FrontZ or more are not counted.
                    if (waitTimes >= 2) {
                        SetGoal(CustomerSearchCdt::Home);
                        ReSetUI();
                        waitTimes = 0;
                        // Returning here keeps the timer SetGoal has preset. Falling through would
                        // zero it and delay the walk out by the whole of TimeList[2].
                        return;
                    }
                }
            }
        }
        nowNum = 0.0f;
        return;
    }
    nowNum += speed * dt;
    // Looked at only on frames without a decision, so hands filled just before one are noticed a
    // frame later.
    if (customerHandCdt == CustomerHandCdt::full) {
        SetGoal(CustomerSearchCdt::Counter);
        return;
    }
    FollowPlace();
}

void CustomerControl::UpdateCounter(float dt) {
    if (nowNum >= TimeList[1]) {
        if (!StartPos)
            if (CounterControl* counters = MarketMgr::Instance().counterControl.Get())
                StartPos = counters->StartPos;
        // Asked again at each decision, before nowCount is tested, so a spot assigned during this
        // call spares the customer the waiting block.
        MarketMgr::Instance().GetChechOutPos(this);
        // Without a queue spot yet the customer waits beside the checkout for one.
        if (!HasStart && !nowCount) WaitAtEntry();
        nowNum = 0.0f;
        return;
    }
    nowNum += speed * dt;
    if (HasStart) return;
    engine::Node* start = StartPos.Get();
    if (!start) return;
    const float d = GroundDistance(GetNode()->Position(), start->Position());
    // Others waiting at the entry keep a customer from its very spot: near it and held up counts.
    engine::NavAgent* agent = agent_.Get();
    const bool standing = agent && glm::length(agent->Velocity()) < kStandingSpeed;
    // Being held up counts only with a queue spot assigned: standing 1.4 m away passes with one,
    // while without one the customer has to come within StartReach.
    const bool heldUp = standing && nowCount && d < kStartCrowdReach;
    if (d < StartReach || heldUp) {
        LeaveEntry();
        // Set even when no spot is assigned yet; SetDis then sends the customer directly to its
        // spot later on.
        HasStart = true;
        if (engine::Node* spot = nowCount.Get()) WalkTo(spot->Position());
    }
}

void CustomerControl::WaitAtEntry() {
    CounterControl* counters = MarketMgr::Instance().counterControl.Get();
    if (!counters) {
        // No place is taken in this case, so waitingAtEntry_ stays false and LeaveEntry has
        // nothing to release.
        if (engine::Node* start = StartPos.Get()) WalkBeside(*start);
        return;
    }
    WalkTo(counters->EntryPlaces().Take(*GetNode()));
    waitingAtEntry_ = true;
}

void CustomerControl::LeaveEntry() {
    if (!waitingAtEntry_) return;
    waitingAtEntry_ = false;
    if (CounterControl* counters = MarketMgr::Instance().counterControl.Get())
        counters->EntryPlaces().Release(*GetNode());
}

// The preset timer starts the walk at once; after that, arrival is checked only when the timer
// runs out, so a customer may stand at the exit for up to TimeList[2] before it is recycled.
void CustomerControl::UpdateHome(float dt) {
    if (nowNum >= TimeList[2]) {
        nowNum = 0.0f;
        if (GroundDistance(GetNode()->Position(), ExitPos) > ExitReach) {
            WalkTo(ExitPos);
        } else {
            RecycleCustomer();
        }
        return;
    }
    nowNum += speed * dt;
}

void CustomerControl::WatchHeadway(float dt) {
    if (!hasGoal_) return;
    if (sidestep_ > 0.0f) {
        sidestep_ -= dt;
        if (sidestep_ <= 0.0f)
            if (engine::NavAgent* agent = agent_.Get(); agent && agent->IsOnNavMesh())
                agent->SetDestination(goal_);
    }
    const float d = GroundDistance(GetNode()->Position(), goal_);
    // One waiting for a queue spot or for a place at the front of a shelf is waiting wherever
    // the crowd holds it up.
    if (d < WaitingReach || waitingAtEntry_ || d < bestDistance_ - kHeadway || WaitsForFrontPlace()) {
        bestDistance_ = std::min(bestDistance_, d);
        blocked_ = 0.0f;
        return;
    }
    const float before = blocked_;
    blocked_ += dt;
    // True once per multiple of kSidestepAfter: when the clock goes from 5.99 to 6.01 the floor
    // rises from 0 to 1, then again at 12, 18 and so on.
    if (std::floor(blocked_ / kSidestepAfter) > std::floor(before / kSidestepAfter)) Sidestep();
    if (blocked_ < BlockedSeconds) return;
    blocked_ = 0.0f;
    // A customer already leaving has no further goal to fall back on, so it is removed where it
    // stands.
    if (customerSearchCdt == CustomerSearchCdt::Home) {
        const glm::vec3 p = GetNode()->Position();
        engine::Log::Warningf(
            "CustomerControl: {} at ({:.1f}, {:.1f}) found no way out for {} s and is taken away",
            GetNode()->Path(), p.x, p.z, BlockedSeconds);
        RecycleCustomer();
        return;
    }
    GiveUp();
}

// With the goal straight along +z and the side at +1, the target is 1.5 m towards -x and 0.75 m
// back. It goes to the agent directly, because WalkTo would replace goal_ and restart the blocked
// clock.
void CustomerControl::Sidestep() {
    engine::NavAgent* agent = agent_.Get();
    if (!agent || !agent->IsOnNavMesh()) return;
    const glm::vec3 at = GetNode()->Position();
    const glm::vec3 ahead = CrowdPlaces::GroundDirection(goal_ - at, glm::vec3(0.0f, 0.0f, 1.0f));
    // Half a step back and a long one aside, the other side each time.
    const glm::vec3 aside = glm::vec3(-ahead.z, 0.0f, ahead.x) * sidestepSide_;
    // Flipped before the agent answers, so a refused side is followed by the other one next time.
    sidestepSide_ = -sidestepSide_;
    if (agent->SetDestination(at + aside * kSidestepLength - ahead * (0.5f * kSidestepLength)))
        sidestep_ = kSidestepSeconds;
}

void CustomerControl::GiveUp() {
    const glm::vec3 p = GetNode()->Position();
    engine::Log::Infof(
        "CustomerControl: {} at ({:.1f}, {:.1f}) made no headway towards ({:.1f}, {:.1f}) for {} s and gives "
        "up",
        GetNode()->Path(), p.x, p.z, goal_.x, goal_.z, BlockedSeconds);
    if (CounterControl* counters = MarketMgr::Instance().counterControl.Get()) counters->ForgetCustomer(this);
    // Has to be set before ReSetUI, which chooses the mood from it.
    gaveUp_ = true;
    SetGoal(CustomerSearchCdt::Home);
    ReSetUI();
    // Comes after SetGoal, which would otherwise clear the goal recorded here.
    WalkTo(ExitPos);
}
