#include "devtools/bot/AutoPlayer.h"

#include <fmt/format.h>

#include <optional>

#include "devtools/bot/BotFrame.h"
#include "devtools/bot/BotScreen.h"
#include "devtools/bot/BotSight.h"
#include "devtools/bot/CarryErrand.h"
#include "devtools/bot/ChopErrand.h"
#include "devtools/bot/FetchErrand.h"
#include "devtools/bot/PayErrand.h"
#include "devtools/bot/RewardErrand.h"
#include "devtools/bot/ServeErrand.h"
#include "devtools/bot/ShopErrand.h"
#include "devtools/bot/StockErrand.h"
#include "devtools/bot/UpgradeErrand.h"
#include "devtools/bot/WakeErrand.h"
#include "devtools/bot/WorldErrand.h"
#include "engine/core/Scene.h"

namespace devtools {
namespace {

/// The bot looks again this often when there is nothing to do, game seconds.
constexpr double IdleSeconds = 1.0;
/// The grinder runs low below this much cocoa in store: time to bring more.
constexpr int GrinderLow = 12;
/// The staff panel is looked through this often for its prices, game seconds.
constexpr double ShopLookSeconds = 120.0;
/// The staff panel is looked through only with at least this much gold (a first hire's price
/// is some hundreds).
constexpr int FirstShopLookGold = 100;

}  // namespace

AutoPlayer::AutoPlayer(std::ostream& out) : journal_(out) {}

AutoPlayer::~AutoPlayer() = default;

bool AutoPlayer::BeforeFrame(engine::Scene& scene, double frameSeconds) {
    time_ += frameSeconds;
    if (!player_) player_ = BotScreen::FindPlayer(scene);
    engine::Node* playerNode = player_.Get();
    if (!playerNode) return true;  // before the world is built
    BotFrame frame{scene, playerNode->Position(), frameSeconds, time_, hands_, glance_, journal_, choice_};
    if (time_ >= nextStatus_) {
        nextStatus_ += StatusEverySeconds;
        frame.Note(
            fmt::format("world {}, {} purchases so far", BotScreen::World(scene) + 1, journal_.Purchases()));
    }
    // While an ad plays the bot waits, hands off the screen, as a person watching it would.
    if (BotScreen::AdShowing(scene)) {
        hands_.Release(scene);
        return true;
    }
    if (errand_) {
        if (errand_->Continue(frame)) return true;
        servedLast_ = servedLast_ || errand_->LongTurnAtCounter();
        reachedSecondWorld_ = reachedSecondWorld_ || errand_->EnteredSecondWorld();
        errand_->End(frame);
        hands_.Release(scene);
        errand_.reset();
        if (reachedSecondWorld_) return false;
    }
    if (time_ < thinkAt_) return true;
    NoticePurchases(scene);
    errand_ = Choose(scene, frame.player);
    if (errand_) {
        errand_->Begin(frame);
        if (errand_->OtherThanServing()) servedLast_ = false;
    } else {
        thinkAt_ = time_ + IdleSeconds;
    }
    if (time_ >= GiveUpSeconds) {
        frame.Note("giving up: the second world is not reached");
        return false;
    }
    return true;
}

std::unique_ptr<BotErrand> AutoPlayer::Buy(const PurchaseChoice::Offer& offer) {
    if (!offer.pad) return std::make_unique<ShopErrand>();
    if (offer.upgradePad)
        return std::make_unique<UpgradeErrand>(offer.pad.Get(), offer.key, offer.what, offer.price);
    return std::make_unique<PayErrand>(offer.pad.Get(), offer.what, offer.price);
}

std::unique_ptr<BotErrand> AutoPlayer::Choose(engine::Scene& scene, glm::vec3 player) {
    const int gold = BotScreen::Gold(scene);
    const auto nearer = [player](glm::vec3 a, glm::vec3 b) {
        return BotScreen::GroundDistance(player, a) < BotScreen::GroundDistance(player, b);
    };

    // The second world, once it can be paid.
    if (BotScreen::World(scene) == 0 && gold >= WorldErrand::Price && scene.Root().Find(BotScreen::MapButton))
        return std::make_unique<WorldErrand>();
    // A flying reward: gold or a bus of customers for watching an ad.
    if (BotScreen::Shown(scene, BotScreen::FlyButton)) return std::make_unique<RewardErrand>();
    const BotSight sight = BotSight::Look(scene);
    // Cocoa on the back goes to the grinder.
    if (BotScreen::Carried(scene) > 0 && sight.dropOff) return std::make_unique<CarryErrand>(sight.dropOff);
    // A worker asleep works no more until slapped: walk up to it.
    if (!sight.sleepers.empty()) {
        engine::Node* nearest = sight.sleepers.front();
        for (engine::Node* w : sight.sleepers)
            if (nearer(w->Position(), nearest->Position())) nearest = w;
        return std::make_unique<WakeErrand>(nearest);
    }
    // Customers queue at a counter nobody staffs: serve them. After a long turn the queue waits
    // for one other errand (a purchase, stock, cocoa).
    const BotSight::Counter* queueing = nullptr;
    for (const BotSight::Counter& c : sight.counters)
        if (!c.staffed && c.queue > 0 && (!queueing || c.queue > queueing->queue)) queueing = &c;
    if (queueing && !servedLast_) return std::make_unique<ServeErrand>(queueing->work, false);
    // Chocolate on the back goes onto a shelf of its kind with room.
    for (int kind = 1; kind <= BotScreen::ChocolateKinds; ++kind) {
        if (BotScreen::ChocolateCarried(scene, kind) == 0) continue;
        const BotSight::Shelf* best = nullptr;
        for (const BotSight::Shelf& s : sight.shelves)
            if (s.kind == kind && s.room > 0 && (!best || nearer(s.spot, best->spot))) best = &s;
        if (best) return std::make_unique<StockErrand>(kind, best->spot);
    }
    // The purchase that buys the most income for its price: the staff panel's prices are
    // looked at first once there is gold to spend (the first hire may be worth saving for),
    // then now and then.
    const bool firstLook = !shopLooked_ && gold >= FirstShopLookGold;
    const std::vector<PurchaseChoice::Offer> offers = choice_.Offers(scene, time_, BotScreen::World(scene));
    if (const auto offer = firstLook ? std::nullopt : choice_.Choose(offers, gold)) return Buy(*offer);
    if (firstLook || (time_ >= nextShopLook_ && gold >= FirstShopLookGold)) {
        shopLooked_ = true;
        nextShopLook_ = time_ + ShopLookSeconds;
        return std::make_unique<ShopErrand>();
    }
    // Chocolate waiting on a table, for a shelf of its kind with room.
    if (BotScreen::Carried(scene) == 0) {
        const BotSight::Table* best = nullptr;
        for (const BotSight::Table& t : sight.tables)
            if (sight.ShelfRoom(t.kind) > BotScreen::ChocolateCarried(scene, t.kind) &&
                (!best || nearer(t.spot, best->spot)))
                best = &t;
        if (best) return std::make_unique<FetchErrand>(best->spot);
    }
    // Cocoa for the grinder: a full box first, else chop at the nearest tree. A box comes onto
    // the back only with empty hands.
    if (BotScreen::ChocolateCarried(scene) == 0 && !sight.trees.empty() && sight.grinderStore < GrinderLow) {
        const BotSight::Tree* tree = &sight.trees.front();
        for (const BotSight::Tree& t : sight.trees)
            if ((t.boxFull && !tree->boxFull) ||
                (t.boxFull == tree->boxFull && nearer(t.node->Position(), tree->node->Position())))
                tree = &t;
        return std::make_unique<ChopErrand>(tree->node);
    }
    // Nothing pressing: wait at an unstaffed counter for the next customers.
    for (const BotSight::Counter& c : sight.counters)
        if (!c.staffed) return std::make_unique<ServeErrand>(c.work, true);
    return nullptr;
}

void AutoPlayer::NoticePurchases(engine::Scene& scene) {
    const std::optional<int> world =
        BotScreen::Covered(scene) ? std::nullopt : std::optional<int>(BotScreen::World(scene));
    for (const PadWatch::Gone& gone : pads_.Look(scene, world)) {
        journal_.Bought(time_, gone.what);
        journal_.Note(time_, BotScreen::Gold(scene), fmt::format("bought {} for {}", gone.what, gone.price));
    }
}

void AutoPlayer::PrintSummary(engine::Scene& scene) const {
    journal_.PrintSummary(time_, BotScreen::World(scene), BotScreen::Gold(scene), reachedSecondWorld_);
}

}  // namespace devtools
