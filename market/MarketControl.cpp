/*
 * Maps saved shelf counts and levels onto the shelves of the layout. InitMarket lists the children
 * of groups "1" to "5" and gives each shelf its kind and condition, but draws nothing; SetView
 * must follow to show the result. UnLockView changes a single shelf later and redraws it at once.
 * Lookups go through ShelfAt, which yields null for an index or child that is no shelf.
 */
#include "market/MarketControl.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "framework/EventMgr.h"
#include "framework/LevelMgr.h"
#include "market/DisplayGoodsControl.h"
#include "market/MarketMgr.h"

CL_REGISTER_COMPONENT(MarketControl);

void MarketControl::InitMarket() {
    const auto& num = MarketMgr::Instance().chocolateNum();
    const auto& lv = MarketMgr::Instance().chocolateLv();
    for (size_t i = 0; i < Chocolate.size(); ++i) {
        // Emptied first, so a repeated InitMarket does not list shelves twice.
        Chocolate[i].clear();
        engine::Node* group = GetNode()->Find(std::to_string(i + 1));
        if (!group) {
            engine::Log::Warningf("MarketControl: {} has no shelf group {}", GetNode()->Path(), i + 1);
            continue;
        }
        // Children without a shelf component are listed too, so index j stays the child order;
        // ShelfAt returns null for them.
        for (const auto& shelf : group->Children()) Chocolate[i].emplace_back(shelf.get());
        for (size_t j = 0; j < Chocolate[i].size(); ++j) {
            DisplayGoodsControl* control = ShelfAt(static_cast<int>(i), static_cast<int>(j));
            if (!control) continue;
            control->bh = static_cast<int>(i) + 1;
            const int n = num[i];
            const int shelf = static_cast<int>(j);
            // With n = 2 and four shelves, 0 and 1 are open, 2 is the one on offer and 3 is
            // hidden. With n = -1 no index matches, so the whole kind is hidden. The shelf on
            // offer shows its pad only while the kind's level is below 0.
            if (shelf < n)
                control->displayGoodsCondition = DisplayGoodsCondition::UnLock;
            else if (shelf != n)
                control->displayGoodsCondition = DisplayGoodsCondition::None;
            else if (lv[i] < 0)
                control->displayGoodsCondition = DisplayGoodsCondition::Lock;
            else
                control->displayGoodsCondition = DisplayGoodsCondition::None;
        }
    }
}

DisplayGoodsControl* MarketControl::ShelfAt(int i, int j) const {
    if (i < 0 || i >= static_cast<int>(Chocolate.size())) return nullptr;
    const auto& list = Chocolate[static_cast<size_t>(i)];
    if (j < 0 || j >= static_cast<int>(list.size())) return nullptr;
    engine::Node* node = list[static_cast<size_t>(j)].Get();
    return node ? node->GetComponent<DisplayGoodsControl>() : nullptr;
}

void MarketControl::SetView() {
    for (size_t i = 0; i < Chocolate.size(); ++i)
        for (size_t j = 0; j < Chocolate[i].size(); ++j)
            if (DisplayGoodsControl* shelf = ShelfAt(static_cast<int>(i), static_cast<int>(j)))
                shelf->SetView();
}

void MarketControl::UnLockView(int i, int j, DisplayGoodsCondition displayGoodsCondition) {
    DisplayGoodsControl* shelf = ShelfAt(i, j);
    if (!shelf) {
        engine::Log::Warningf("MarketControl: no shelf {} of kind {}", j, i + 1);
        return;
    }
    // Changes the layout only; the saved count is the caller's job, as
    // DisplayGoodsSignTrigger::Unlock does with ChangeChocolateNum.
    shelf->displayGoodsCondition = displayGoodsCondition;
    shelf->SetView();
    const int world = LevelMgr::Instance().level();
    // Indices are reported from 1: i = 1, j = 0 becomes "2_1Counter".
    EventMgr::Instance().SetEvent("UnlockCounter" + std::to_string(world),
                                  {{std::to_string(i + 1) + "_" + std::to_string(j + 1) + "Counter",
                                    static_cast<int>(shelf->displayLv)}});
}
