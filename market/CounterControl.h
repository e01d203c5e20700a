#pragma once
#include <deque>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "market/CrowdPlaces.h"

class CounterOne;
class CustomerControl;

/// The checkout piece: the two counters and their queues of up to three customers each.
class CounterControl : public engine::Behaviour {
public:
    /// Most customers queued at one counter.
    static constexpr int QueueMax = 3;

    std::vector<engine::Handle<engine::Node>> counterSum;
    std::vector<engine::Handle<CounterOne>> counterOnes;
    /// Queue spots of counter 0 and counter 1.
    std::vector<engine::Handle<engine::Node>> CustomerPos1, CustomerPos2;
    /// Customers queued at counter 0 and counter 1, front first.
    std::deque<engine::Handle<CustomerControl>> customerControl1, customerControl2;
    int Pos1Now = 0;
    int Pos2Now = 0;
    /// Entry point every queuing customer walks to first.
    engine::Handle<engine::Node> StartPos;
    /// First row of the block where customers wait for a queue spot (optional child "WaitPos";
    /// the block grows away from the entry). Without it they wait `WaitSetBack` west of the entry.
    engine::Handle<engine::Node> WaitPos;
    static constexpr float WaitSetBack = 3.0f;

    void Awake() override;
    void Start() override;
    /// Finds the counters, their queue spots and the entry (once).
    void Collect();
    /// Sets each counter's condition from the market's counter progress and redraws it.
    void SetView();
    /// A queue spot for `customerControl`, or null (no counter open, queues full, already queued).
    engine::Node* GetCustomerPos(CustomerControl* customerControl);
    /// Sends every queued customer to the spot of its place in the queue.
    void SetQuenePos();
    /// The front customer of queue `bh` (0 or 1), or null.
    CustomerControl* GetTop(int bh);
    /// Takes the front customer off queue `bh`: it leaves, the others move up. Null when empty.
    CustomerControl* RemoveCustomerPos(int bh);
    /// Takes a customer that gives up or goes away out of whichever queue holds it.
    void ForgetCustomer(CustomerControl* customerControl);
    /// The places of the customers waiting for a queue spot, laid out where the checkout stands.
    CrowdPlaces& EntryPlaces();

private:
    std::deque<engine::Handle<CustomerControl>>* Queue(int bh);
    void Prune();
    bool collected_ = false;
    CrowdPlaces entryPlaces_{0};
};
