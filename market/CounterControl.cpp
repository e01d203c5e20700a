/*
 * Assigns customers to places in two checkout queues and shows each counter according to the
 * market's counter level. The queues hold handles, front first, and a customer's index in its
 * queue is also the index of its spot. Methods that hand out or serve places prune stale customers
 * first, then change a queue, refresh its count and send those still queued to their spots again.
 * Collect must have run before the spots are used, so the entry points that may be called early
 * run it themselves.
 */
#include "market/CounterControl.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "market/CounterOne.h"
#include "market/CustomerControl.h"
#include "market/MarketMgr.h"

CL_REGISTER_COMPONENT(CounterControl);

void CounterControl::Awake() {
    Collect();
}

void CounterControl::Start() {
    SetView();
}

void CounterControl::Collect() {
    // Set before the search, so later calls return at once and the spot lists are not rebuilt
    // under a running queue.
    if (collected_) return;
    collected_ = true;
    engine::Node* self = GetNode();
    counterSum.clear();
    counterOnes.clear();
    for (size_t i = 0; i < 2; ++i) {
        engine::Node* counter = self->Child(i);
        auto* one = counter ? counter->GetComponent<CounterOne>() : nullptr;
        if (!one)
            engine::Log::Warningf("CounterControl: {} has no counter {} with a CounterOne", self->Path(), i);
        // Null handles are stored too, so index i keeps matching the counter number when a child
        // is missing.
        counterSum.emplace_back(counter);
        counterOnes.emplace_back(one);
        if (one) one->Collect();
        auto& spots = i == 0 ? CustomerPos1 : CustomerPos2;
        spots.clear();
        if (engine::Node* list = counter ? counter->Find("UnLock/CustomerPos") : nullptr)
            for (const auto& c : list->Children()) spots.emplace_back(c.get());
        if (counter && static_cast<int>(spots.size()) < QueueMax)
            engine::Log::Warningf("CounterControl: {} has {} queue spots, not {}", counter->Path(),
                                  spots.size(), QueueMax);
    }
    StartPos = self->Find("StartPos");
    if (!StartPos) engine::Log::Warningf("CounterControl: {} has no \"StartPos\"", self->Path());
    WaitPos = self->Find("WaitPos");
}

CrowdPlaces& CounterControl::EntryPlaces() {
    Collect();
    // The points are read again on every call, so the layout follows the checkout if it has moved.
    // Without "WaitPos", an entry at x = 10 puts the start at x = 7.
    const glm::vec3 entry = StartPos ? StartPos->Position() : GetNode()->Position();
    const glm::vec3 start = WaitPos ? WaitPos->Position() : entry + glm::vec3(-WaitSetBack, 0.0f, 0.0f);
    const glm::vec3 away = CrowdPlaces::GroundDirection(start - entry, glm::vec3(-1.0f, 0.0f, 0.0f));
    entryPlaces_.Layout(entry, glm::vec3(1.0f, 0.0f, 0.0f), start, away);
    return entryPlaces_;
}

void CounterControl::SetView() {
    Collect();
    // The level is the number of open counters: at 0, counter 0 shows its pad and counter 1 is
    // hidden; at 1, counter 0 is open and counter 1 is for sale; at 2, both are open.
    const int lv = MarketMgr::Instance().counterLv();
    for (size_t i = 0; i < counterOnes.size(); ++i) {
        CounterOne* one = counterOnes[i].Get();
        if (!one) continue;
        const int n = static_cast<int>(i);
        if (n < lv) {
            one->counterCondition = CounterCondition::UnLock;
            one->bh = n;
        } else if (n == lv) {
            one->counterCondition = CounterCondition::Lock;
        } else {
            one->counterCondition = CounterCondition::None;
        }
        one->SetView();
    }
}

std::deque<engine::Handle<CustomerControl>>* CounterControl::Queue(int bh) {
    if (bh == 0) return &customerControl1;
    if (bh == 1) return &customerControl2;
    return nullptr;
}

// Drops dead handles and inactive customers, then brings both counts in line with the queues. It
// does not move anyone; sending customers to their new spots is the work of SetQuenePos.
void CounterControl::Prune() {
    // Customers recycled or destroyed elsewhere leave their place in the queue.
    auto gone = [](const engine::Handle<CustomerControl>& h) {
        const CustomerControl* c = h.Get();
        return !c || !c->GetNode()->ActiveInHierarchy();
    };
    for (auto* q : {&customerControl1, &customerControl2})
        q->erase(std::remove_if(q->begin(), q->end(), gone), q->end());
    Pos1Now = static_cast<int>(customerControl1.size());
    Pos2Now = static_cast<int>(customerControl2.size());
}

engine::Node* CounterControl::GetCustomerPos(CustomerControl* customerControl) {
    if (!customerControl) return nullptr;
    Prune();
    const int lv = MarketMgr::Instance().counterLv();
    if (lv <= 0) return nullptr;
    const engine::Handle<CustomerControl> h(customerControl);
    // A customer may hold one place in total, so both queues are searched. The null returned here
    // looks the same to the caller as full queues.
    for (auto* q : {&customerControl1, &customerControl2})
        if (std::find(q->begin(), q->end(), h) != q->end()) return nullptr;
    auto join = [&](std::deque<engine::Handle<CustomerControl>>& q,
                    std::vector<engine::Handle<engine::Node>>& spots, int& count) -> engine::Node* {
        // The size before the push is the new customer's spot: with two queued it gets index 2 and
        // the count becomes 3. With fewer spots than that in the scene, it is refused and the
        // queue stays unchanged.
        const size_t spot = q.size();
        if (spot >= spots.size()) return nullptr;
        q.push_back(h);
        count = static_cast<int>(q.size());
        SetQuenePos();
        return spots[spot].Get();
    };
    // Counter 0 fills first. Counter 1 takes customers from the fourth on, and then only when the
    // level says it is open.
    if (static_cast<int>(customerControl1.size()) < QueueMax)
        return join(customerControl1, CustomerPos1, Pos1Now);
    if (lv >= 2 && static_cast<int>(customerControl2.size()) < QueueMax)
        return join(customerControl2, CustomerPos2, Pos2Now);
    return nullptr;
}

void CounterControl::SetQuenePos() {
    auto send = [](std::deque<engine::Handle<CustomerControl>>& q,
                   std::vector<engine::Handle<engine::Node>>& spots) {
        // The index is checked because a queue can be longer than its spot list; such a customer
        // is given a null target.
        for (size_t i = 0; i < q.size(); ++i)
            if (CustomerControl* c = q[i].Get()) c->SetDis(i < spots.size() ? spots[i].Get() : nullptr);
    };
    send(customerControl1, CustomerPos1);
    send(customerControl2, CustomerPos2);
}

CustomerControl* CounterControl::GetTop(int bh) {
    Prune();
    auto* q = Queue(bh);
    return q && !q->empty() ? q->front().Get() : nullptr;
}

CustomerControl* CounterControl::RemoveCustomerPos(int bh) {
    Prune();
    auto* q = Queue(bh);
    if (!q || q->empty()) return nullptr;
    // Fetched before the pop, because the handle goes away with the queue entry.
    CustomerControl* front = q->front().Get();
    q->pop_front();
    if (front) {
        front->SetGoal(CustomerSearchCdt::Home);
        front->ReSetUI();
    }
    Pos1Now = static_cast<int>(customerControl1.size());
    Pos2Now = static_cast<int>(customerControl2.size());
    // Every index has dropped by one, so the customer from spot 1 is now sent to spot 0, and so
    // on.
    SetQuenePos();
    return front;
}

void CounterControl::ForgetCustomer(CustomerControl* customerControl) {
    const engine::Handle<CustomerControl> h(customerControl);
    bool moved = false;
    for (auto* q : {&customerControl1, &customerControl2}) {
        const auto before = q->size();
        q->erase(std::remove(q->begin(), q->end(), h), q->end());
        moved = moved || q->size() != before;
    }
    Pos1Now = static_cast<int>(customerControl1.size());
    Pos2Now = static_cast<int>(customerControl2.size());
    // Customers are sent again only if someone was really removed, so a call for a customer in
    // neither queue disturbs nobody.
    if (moved) SetQuenePos();
}
