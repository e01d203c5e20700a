// What the bot would buy, and how it tells one purchase from another.
#include "devtools/bot/PurchaseChoice.h"

#include <gtest/gtest.h>

namespace devtools {
namespace {

// The bot tells what a pad buys from where it stands in the scene: the path names it.
TEST(PurchaseChoiceTest, PadsAreKnownByTheirPlaceInTheScene) {
    using Buy = PurchaseChoice::Buy;
    const struct {
        const char* path;
        Buy kind;
    } cases[] = {
        {"GardenF/garden/0(Clone)/cocoaBase(Clone)/Unlock", Buy::Tree},
        {"FactoryF/factory/0(Clone)/flowLine/0/Lock/Unlock", Buy::Line},
        {"FactoryF/factory/0(Clone)/flowLine/normal/3/LockPad/newlineMesh/Unlock", Buy::Line},
        {"FactoryF/factory/0(Clone)/flowLine/normal/1/UnlockMachine/moldingMachine/upgradeSign",
         Buy::Machine},
        {"FactoryF/factory/0(Clone)/flowLine/0/UnlockMachine/disintegratorStaff/padLook", Buy::Machine},
        {"MarketF/commodity/0(Clone)/4/shelf0/sign/Unlock", Buy::KindShelf},
        {"MarketF/commodity/0(Clone)/1/shelf1/sign/Unlock", Buy::Shelf},
        {"MarketF/commodity/0(Clone)/1/shelf0/LvModel/lv1/upgradeSign", Buy::ShelfUpgrade},
        {"MarketF/checkOut/0(Clone)/1/Lock/Sign/Unlock", Buy::Counter},
        {"MarketF/checkOut/0(Clone)/0/UnLock/upgradeSign", Buy::CounterUpgrade},
        {"MainRoad/somewhere/Unlock", Buy::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(PurchaseChoice::PadKind(c.path), c.kind) << c.path;
    // A kind's first shelf is worth more than its second; a seller most of all.
    EXPECT_GT(PurchaseChoice::IncomePerMinute(Buy::KindShelf), PurchaseChoice::IncomePerMinute(Buy::Shelf));
    EXPECT_GT(PurchaseChoice::IncomePerMinute(Buy::Seller), PurchaseChoice::IncomePerMinute(Buy::Line));
}

}  // namespace
}  // namespace devtools
