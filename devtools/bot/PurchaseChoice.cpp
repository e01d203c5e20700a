#include "devtools/bot/PurchaseChoice.h"

#include "devtools/PadWatch.h"
#include "devtools/SceneReading.h"
#include "engine/core/Scene.h"

namespace devtools {
namespace {

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

/// A node path without the folders and clone marks every pad shares, for the progress lines.
std::string ShortName(std::string path) {
    for (const std::string drop :
         {"(Clone)", "FactoryF/factory/", "MarketF/", "GardenF/garden/", "/UnlockMachine"})
        for (size_t at; (at = path.find(drop)) != std::string::npos;) path.erase(at, drop.size());
    return path;
}

}  // namespace

double PurchaseChoice::IncomePerMinute(Buy kind) {
    // Rough gold per game minute each purchase adds once the business runs, from watching the
    // bot's runs: a seller keeps a counter serving all the time (the bot can stand at one at a
    // time, and not while it carries); a kind's first shelf lets its line sell a dearer kind
    // (10 gold a chocolate per kind number) and, as every open shelf does, brings customers
    // more often; a new line makes that kind; a counter level adds half of the counter's take;
    // staff keep the chocolate moving; machine levels and the player's own upgrades speed one
    // step of many.
    switch (kind) {
        case Buy::Seller:
            return 400.0;
        case Buy::KindShelf:
            return 200.0;
        case Buy::Line:
            return 100.0;
        case Buy::Shelf:
            return 80.0;
        case Buy::Counter:
            return 60.0;
        case Buy::CounterUpgrade:
            return 60.0;
        case Buy::Porter:
            return 60.0;
        case Buy::Farmer:
            return 50.0;
        case Buy::ShelfUpgrade:
            return 30.0;
        case Buy::Tree:
            return 25.0;
        case Buy::SellerUpgrade:
            return 25.0;
        case Buy::Machine:
            return 20.0;
        case Buy::Capacity:
            return 20.0;
        case Buy::Speed:
            return 20.0;
        case Buy::FarmerUpgrade:
            return 15.0;
        case Buy::PorterUpgrade:
            return 15.0;
        case Buy::Other:
            return 10.0;
    }
    return 10.0;
}

PurchaseChoice::Buy PurchaseChoice::PadKind(const std::string& path) {
    const bool upgrade = Contains(path, "upgradeSign") || Contains(path, "padLook");
    if (Contains(path, "checkOut")) return upgrade ? Buy::CounterUpgrade : Buy::Counter;
    // A kind's first shelf ("shelf0") is what lets its line's chocolate sell at all.
    if (Contains(path, "commodity"))
        return upgrade ? Buy::ShelfUpgrade : Contains(path, "/shelf0/") ? Buy::KindShelf : Buy::Shelf;
    if (upgrade) return Buy::Machine;
    if (Contains(path, "cocoaBase")) return Buy::Tree;
    if (Contains(path, "flowLine")) return Buy::Line;
    return Buy::Other;
}

std::vector<PurchaseChoice::Offer> PurchaseChoice::Offers(engine::Scene& scene, double time,
                                                          int world) const {
    std::vector<Offer> offers;
    for (const PadWatch::Pad& pad : PadWatch::Visible(scene)) {
        if (Resting(pad.what, time)) continue;
        Offer o;
        o.key = pad.node->Path();
        o.what = pad.what;
        o.price = pad.price;
        o.kind = PadKind(o.key);
        o.pad = pad.node;
        offers.push_back(std::move(o));
    }
    // Upgrade pads show their price only to the player standing on them: the one seen last, or a guess.
    SceneReading::ForEachActive(scene.Root(), [&](engine::Node& node) {
        if (node.Name() != "upgradeSign" && node.Name() != "padLook") return;
        Offer o;
        o.key = node.Path();
        const auto seen = upgradePrices_.find(o.key);
        if (seen != upgradePrices_.end() && seen->second < 0) return;  // at its last level
        if (Resting(o.key, time)) return;
        o.price = seen != upgradePrices_.end() ? seen->second : GuessedUpgradePrice * (world + 1);
        o.kind = PadKind(o.key);
        o.what = ShortName(o.key);
        o.pad = &node;
        o.upgradePad = true;
        offers.push_back(std::move(o));
    });
    for (const auto& [key, offer] : panelOffers_) offers.push_back(offer);
    return offers;
}

bool PurchaseChoice::Resting(const std::string& key, double time) const {
    const auto rest = restUntil_.find(key);
    return rest != restUntil_.end() && rest->second > time;
}

bool PurchaseChoice::WorkerHired() const {
    // A hired row of the staff panel offers its next level.
    for (const auto& [key, offer] : panelOffers_)
        if (offer.kind == Buy::FarmerUpgrade || offer.kind == Buy::PorterUpgrade ||
            offer.kind == Buy::SellerUpgrade)
            return true;
    return false;
}

std::optional<PurchaseChoice::Offer> PurchaseChoice::Choose(const std::vector<Offer>& offers,
                                                            int gold) const {
    // Income per gold; a free pad is worth taking before anything else. Before the first worker
    // the player's own upgrades wait: a hand more is worth more than faster or fuller hands.
    const bool alone = !WorkerHired();
    const auto worth = [alone](const Offer& o) {
        if (o.price <= 0) return 1e9;
        const bool hire = o.kind == Buy::Farmer || o.kind == Buy::Porter || o.kind == Buy::Seller;
        return IncomePerMinute(o.kind) * (alone && hire ? FirstWorkerWeight : 1.0) /
               static_cast<double>(o.price);
    };
    const Offer* best = nullptr;
    const Offer* bestAffordable = nullptr;
    for (const Offer& o : offers) {
        if (alone && (o.kind == Buy::Capacity || o.kind == Buy::Speed)) continue;
        if (worth(o) < 1.0 / PaybackMinutes) continue;
        if (!best || worth(o) > worth(*best)) best = &o;
        if (o.price <= gold && (!bestAffordable || worth(o) > worth(*bestAffordable))) bestAffordable = &o;
    }
    if (!bestAffordable) return std::nullopt;
    if (bestAffordable == best || worth(*bestAffordable) >= GoodEnoughShare * worth(*best))
        return *bestAffordable;
    return std::nullopt;
}

}  // namespace devtools
