/*
 * Lets customers into the market on a clock, keeps the list of those present and tidies the need
 * bubbles over their heads. OnUpdate drives it: bubbles first, then the clock, which on running
 * out tries one walking customer. Both AddCustomer overloads end in Spawn, which takes a body from
 * the pool and appends it to CustomerSum; RemoveCustomer and Clear give bodies back. Init must run
 * before walking customers can appear, and again after Clear, which drops the spawn points too.
 */
#include "market/CustomerMgr.h"

#include <algorithm>
#include <string>

#include "engine/core/InputState.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshWorld.h"
#include "framework/BattleMgr.h"
#include "framework/ObjectPool.h"
#include "market/CustomerControl.h"
#include "market/MarketMgr.h"
#include "player/ArrowMgr.h"
#include "player/CameraMgr.h"
#include "player/LabelText.h"

void CustomerMgr::Init() {
    speed = 0.5f;
    CustomerPosStart.clear();
    if (engine::Node* starts = BattleMgr::Instance().CustomerPosStart.Get())
        for (const auto& c : starts->Children()) CustomerPosStart.emplace_back(c.get());
    if (CustomerPosStart.empty())
        engine::Log::Warning("CustomerMgr: no customer spawn points; no one walks in");
}

void CustomerMgr::Clear() {
    // The loop walks a copy, so it stays valid even if returning a customer changes CustomerSum.
    const auto live = CustomerSum;
    for (const auto& h : live)
        if (engine::Node* n = h.Get()) {
            if (auto* c = n->GetComponent<CustomerControl>()) c->Init();
            ObjectPool::Instance().Recycle(n, true);
        }
    CustomerSum.clear();
    CustomerPosStart.clear();
    // Equal to the default maxTime, so the first customer comes as soon as a shelf counts instead
    // of after a full wait.
    nowTime = 10.0f;
}

void CustomerMgr::OnUpdate() {
    // Runs ahead of the early returns below, so bubbles follow the camera on frames where nobody
    // spawns.
    ArrangeBubbles();
    const int n = MarketMgr::Instance().ReturnDisplayChocolateNum();
    if (n == 0) return;
    // With rate 1 and a maxTime of 10, one shelf gives 0.8 per second, a customer every 12.5 s;
    // five shelves give 2.0, one every 5 s. With no shelf the clock stands still and keeps its
    // value.
    speed = (0.3f * static_cast<float>(n) + 0.5f) * rate;
    if (nowTime < maxTime) {
        engine::Scene* scene = engine::Scene::Current();
        nowTime += speed * (scene ? scene->Time().deltaTime : 0.0f);
        return;
    }
    AddCustomer();
    // Reset even when AddCustomer turned the customer away, so a refused arrival waits a whole
    // interval before the next try.
    nowTime = 0.0f;
}

int CustomerMgr::LiveCount() {
    CustomerSum.erase(std::remove_if(CustomerSum.begin(), CustomerSum.end(),
                                     [](const auto& h) { return !h || !h->ActiveInHierarchy(); }),
                      CustomerSum.end());
    return static_cast<int>(CustomerSum.size());
}

void CustomerMgr::AddCustomer() {
    // LiveCount also prunes the list, so the chocolate count below skips bodies already inactive.
    // Bus customers count towards this cap, though the bus overload does not test it.
    if (LiveCount() >= CustomerNumMax) return;
    const int n = MarketMgr::Instance().ReturnDisplayChocolateNum();
    // With one shelf the limit is 5: a count of 5 still lets a customer in, 6 does not.
    if (GetChocolateCustomerNum() > 2 * n + 3) return;
    if (CustomerPosStart.empty() || !CrowdHasRoom()) return;
    engine::Node* start = CustomerPosStart[static_cast<size_t>(engine::Random::Range(
                                               0, static_cast<int>(CustomerPosStart.size())))]
                              .Get();
    if (!start) return;
    int kind = 1;
    int count = 1;
    // Until endnow() holds, a walking customer wants one piece of kind 1. Afterwards the market
    // picks the kind, with -1 falling back to 1. The upper bound of Range is exclusive, as the
    // spawn point index needs, so one customer in ten wants 4 or 5 and the others 2 or 3.
    if (ArrowMgr::Instance().endnow()) {
        kind = MarketMgr::Instance().DisplayChocolateNeedNum();
        if (kind == -1) kind = 1;
        count = engine::Random::Range(0, 10) == 9 ? engine::Random::Range(4, 6) : engine::Random::Range(2, 4);
    }
    Spawn("customer", start->Position(), kind, count);
}

bool CustomerMgr::AddCustomer(int bh, const glm::vec3& Pos) {
    if (!CrowdHasRoom()) return false;
    const glm::vec3 at = Pos + glm::vec3(engine::Random::Range(-rangecus, rangecus), 0.0f,
                                         engine::Random::Range(-rangecus, rangecus));
    // One less than the shelf count but at least 1: four shelves give 3, none or one gives 1.
    const int count = std::max(MarketMgr::Instance().ReturnDisplayChocolateNum() - 1, 1);
    return Spawn("customer_AD", at, bh, count) != nullptr;
}

int CustomerMgr::CrowdRoom() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return 0;
    // A scene with no navigation yet makes its crowd at the first agent, with the default size.
    const auto* nav = scene->GetSystem<engine::NavMeshWorld>();
    return nav ? nav->CrowdRoom() : engine::NavBakeSettings{}.maxAgents;
}

bool CustomerMgr::CrowdHasRoom() {
    // Strictly more than the reserve: at 17 free places a customer may enter and 16 remain, at 16
    // nobody may.
    return CrowdRoom() > StaffReserve;
}

engine::Node* CustomerMgr::Spawn(const char* asset, const glm::vec3& at, int kind, int count) {
    engine::Node* body =
        ObjectPool::Instance().GetGO("Market", asset, MarketMgr::Instance().MarketF.Get(), false);
    if (!body) return nullptr;
    auto* agent = body->GetComponent<engine::NavAgent>();
    // The agent is off while the body moves and on again at the new place, so it starts from there
    // and not from where the pooled body last stood.
    if (agent) agent->SetEnabled(false);
    body->SetPosition(at);
    if (agent) {
        agent->SetEnabled(true);
        agent->speed = engine::Random::Range(3.0f, 4.0f);
    }
    if (auto* customer = body->GetComponent<CustomerControl>()) {
        customer->ChangeNeed(kind, count);
        customer->StopPy();
    } else {
        engine::Log::Warningf("CustomerMgr: {} has no CustomerControl", body->Path());
    }
    // A body without CustomerControl is listed too, so it counts towards the cap and Clear can
    // return it.
    CustomerSum.emplace_back(body);
    return body;
}

void CustomerMgr::RemoveCustomer(engine::Node* ObjectGo) {
    if (!ObjectGo) return;
    if (auto* customer = ObjectGo->GetComponent<CustomerControl>()) customer->pyActive(false);
    ObjectPool::Instance().Recycle(ObjectGo, true);
    const engine::Handle<engine::Node> h(ObjectGo);
    CustomerSum.erase(std::remove(CustomerSum.begin(), CustomerSum.end(), h), CustomerSum.end());
}

int CustomerMgr::GetChocolateCustomerNum() const {
    int n = 0;
    for (const auto& h : CustomerSum) {
        const engine::Node* body = h.Get();
        const auto* c = body ? body->GetComponent<CustomerControl>() : nullptr;
        if (c && c->chocolateNowNum > 0 && c->customerSearchCdt != CustomerSearchCdt::Home) ++n;
    }
    return n;
}

void CustomerMgr::ArrangeBubbles() {
    const engine::Camera* camera = CameraMgr::Instance().Lens();
    engine::Scene* scene = engine::Scene::Current();
    const auto* input = scene ? scene->GetSystem<engine::InputState>() : nullptr;
    if (!camera || !input) return;
    const glm::vec2 screen = input->screenSize;
    const glm::vec3 eye = camera->GetNode()->Position();
    const glm::vec3 forward = camera->GetNode()->Forward();
    bubbles_.clear();
    for (const auto& h : CustomerSum) {
        engine::Node* body = h.Get();
        auto* c = body ? body->GetComponent<CustomerControl>() : nullptr;
        engine::Node* bubble = c ? c->DialogNeed.Get() : nullptr;
        if (!bubble || !bubble->ActiveInHierarchy()) continue;
        const glm::vec3 at = bubble->Position();
        // Depth along the view direction, not straight distance, is what sets perspective size.
        // The body's scale is divided out because the bubble inherits it: depth 20 under a body
        // scaled by 2 gives 0.08 * 20 / 2 = 0.8.
        const float depth = glm::dot(at - eye, forward);
        if (depth > 0.1f) {
            const float parent = std::max(body->LossyScale().x, 1e-3f);
            const glm::vec3 scale(BubbleScalePerMetre * depth / parent);
            if (bubble->LocalScale() != scale) bubble->SetLocalScale(scale);
        }
        const glm::vec3 p = camera->WorldToScreen(at, screen);
        bubbles_.push_back({c, glm::vec2(p), 1});
    }
    // Greedy in spawn order: each bubble folds into the first standing bubble near it on
    // screen, so a crowd (at a shelf, off the bus) shows one readable bubble and its count
    // instead of a heap of overlapping ones.
    const glm::vec2 reach = glm::vec2(FoldAcross, FoldUpDown) * screen.y;
    // Points into bubbles_, which must not grow while these pointers are in use.
    std::vector<Bubble*> leaders;
    for (Bubble& b : bubbles_) {
        Bubble* into = nullptr;
        for (Bubble* l : leaders) {
            const glm::vec2 gap = glm::abs(l->screen - b.screen);
            // Both gaps must be within reach; on a 960-pixel-high screen that is 72 across and
            // 52.8 up and down. Only leaders are compared, so folding does not chain: at 0, 60 and
            // 120 across, the second joins the first and the third stands alone.
            if (gap.x < reach.x && gap.y < reach.y) {
                into = l;
                break;
            }
        }
        if (into) {
            ++into->count;
            b.count = 0;
        } else {
            leaders.push_back(&b);
        }
    }
    for (const Bubble& b : bubbles_) {
        CustomerControl& c = *b.customer;
        // A folded bubble, count 0, hides DialogBG and not DialogNeed, because the first loop
        // skips customers whose DialogNeed is inactive and would lose them from the next count.
        if (engine::Node* bg = c.DialogBG.Get())
            if (bg->ActiveSelf() != (b.count > 0)) bg->SetActive(b.count > 0);
        if (engine::Node* badge = c.DialogCount.Get()) {
            if (badge->ActiveSelf() != (b.count > 1)) badge->SetActive(b.count > 1);
            const std::string label = "x" + std::to_string(b.count);
            if (b.count > 1 && LabelText::Get(c.DialogCountNum.Get()) != label)
                LabelText::Set(c.DialogCountNum.Get(), label);
        }
    }
}
