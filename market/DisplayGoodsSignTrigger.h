#pragma once
#include "engine/core/LifeToken.h"
#include "market/UnlockPadTrigger.h"

class DisplayGoodsControl;

/// The unlock pad of a shelf ("sign"), shown while the shelf is offered: paying its price opens
/// the shelf and offers the next kind.
class DisplayGoodsSignTrigger : public UnlockPadTrigger {
public:
    int bh = 0;
    int num = 0;
    engine::Handle<DisplayGoodsControl> displayGoodsControl;

protected:
    void Collect() override;
    int Price() const override;
    void SetPrice(int value) override;
    bool ForSale() const override;
    void Unlock() override;

private:
    bool KindOk() const;
    bool collected_ = false;
};
