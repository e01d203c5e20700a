#pragma once
#include "engine/core/LifeToken.h"
#include "market/UnlockPadTrigger.h"

class CounterOne;

/// The purchase pad of a counter ("Lock"): paying its price opens the counter and offers the
/// next one.
class CounterLockTrigger : public UnlockPadTrigger {
public:
    engine::Handle<CounterOne> counterOne;

protected:
    void Collect() override;
    int Price() const override;
    void SetPrice(int value) override;
    bool ForSale() const override;
    void Unlock() override;

private:
    bool collected_ = false;
};
