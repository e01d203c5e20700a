/*
 * Ties a shelf's unlock pad to the saved market progress. The base pad asks for the price and sale
 * state through the overrides, which read and write the kind's entry in MarketMgr and the
 * condition of the parent shelf. Unlock then opens the shelf, raises the kind's shelf count and,
 * for the first shelf of a kind, offers the next kind. Its steps are ordered, because changing a
 * shelf count also rewrites that kind's price and redraws the shelves.
 */
#include "market/DisplayGoodsSignTrigger.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "market/DisplayGoodsControl.h"
#include "market/MarketControl.h"
#include "market/MarketMgr.h"
#include "market/MarketPads.h"

CL_REGISTER_COMPONENT(DisplayGoodsSignTrigger);

void DisplayGoodsSignTrigger::Collect() {
    if (!collected_) {
        collected_ = true;
        engine::Node* shelf = GetNode()->Parent();
        displayGoodsControl = shelf ? shelf->GetComponent<DisplayGoodsControl>() : nullptr;
        if (!displayGoodsControl)
            engine::Log::Warningf("DisplayGoodsSignTrigger: {} is not on a shelf", GetNode()->Path());
        modelA = shelf ? shelf->Find("modelA") : nullptr;
        txtMoney = GetNode()->Find("Unlock/num");
        if (!txtMoney)
            engine::Log::Warningf("DisplayGoodsSignTrigger: {} has no \"Unlock/num\"", GetNode()->Path());
    }
    // The layout hands the shelf its kind after the pad was built: read it each time.
    if (DisplayGoodsControl* shelf = displayGoodsControl.Get()) {
        bh = shelf->bh;
        num = shelf->num;
    }
}

bool DisplayGoodsSignTrigger::KindOk() const {
    // Fails for the default 0, so a pad whose shelf has no kind yet has price 0 and is not for
    // sale, and bh - 1 stays a valid index.
    return bh >= 1 && bh <= MarketMgr::KindCount;
}

int DisplayGoodsSignTrigger::Price() const {
    return KindOk() ? MarketMgr::Instance().chocolateMoney()[static_cast<size_t>(bh - 1)] : 0;
}

void DisplayGoodsSignTrigger::SetPrice(int value) {
    if (KindOk()) MarketMgr::Instance().ChangeChocolateMoney(bh - 1, value);
}

bool DisplayGoodsSignTrigger::ForSale() const {
    const DisplayGoodsControl* shelf = displayGoodsControl.Get();
    return KindOk() && shelf && shelf->displayGoodsCondition == DisplayGoodsCondition::Lock;
}

void DisplayGoodsSignTrigger::Unlock() {
    auto& market = MarketMgr::Instance();
    DisplayGoodsControl* shelf = displayGoodsControl.Get();
    const int i = bh - 1;
    const int k = bh;
    if (!shelf) return;
    market.ChangeChocolateMoney(i, 0);
    // Set before the count changes, because ChangeChocolateNum redraws every shelf from its
    // current condition.
    shelf->displayGoodsCondition = DisplayGoodsCondition::UnLock;
    market.ChangeChocolateNum(i, market.chocolateNum()[static_cast<size_t>(i)] + 1);
    market.ChangeChocolateLv(i, 0);
    // As an index, k already means the next kind: opening kind 2 gives i = 1 and k = 2, which is
    // kind 3. Index 4 is the last kind.
    if (num == 0 && k <= 4) {
        if (MarketControl* control = market.marketControl.Get())
            control->UnLockView(k, 0, DisplayGoodsCondition::Lock);
        market.ChangeChocolateNum(k, 0);
        // The next kind's pad showed before its price was set: let it count to the price now.
        if (static_cast<size_t>(k) < market.nowShelfs.size() &&
            !market.nowShelfs[static_cast<size_t>(k)].displayGoodsControls.empty())
            if (DisplayGoodsControl* next =
                    market.nowShelfs[static_cast<size_t>(k)].displayGoodsControls.front().Get())
                if (engine::Node* sign = next->Sign.Get())
                    if (auto* pad = sign->GetComponent<DisplayGoodsSignTrigger>()) pad->ReSetUI();
    }
    StopPaying();
    ReSetUI0();
    MarketPads::MovePlayerTo(shelf->PlayerPos.Get());
    // Must follow ChangeChocolateNum, which wrote a pad price into this same entry; here the first
    // level price replaces it.
    market.ChangeChocolateMoney(i, MarketMgr::ChocolateLvMoney[static_cast<size_t>(i)][0]);
    shelf->SetView();
    shelf->ReSetUI();
}
