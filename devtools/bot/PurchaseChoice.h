#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace engine {
class Scene;
}

namespace devtools {

/// What the bot would buy. Every purchase on offer has an estimated income it adds (gold per
/// game minute, a fixed table per kind of purchase) and a price; the bot buys the one with the
/// highest income per gold when it can pay it, or a cheaper one that earns at least half as
/// much per gold; anything that would not pay itself back within an hour of play is left
/// alone, so the gold piles up for the second world. Upgrade pads and staff panel rows show
/// their prices only while looked at: the choice remembers what was seen (and guesses a first
/// price for upgrade pads not stood on yet), and rests pads that took nothing on a visit.
class PurchaseChoice {
public:
    /// What a purchase is, for its income estimate.
    enum class Buy {
        Tree,
        Line,
        KindShelf,  ///< the first shelf of a chocolate kind
        Shelf,
        ShelfUpgrade,
        Counter,
        CounterUpgrade,
        Machine,
        Farmer,
        FarmerUpgrade,
        Porter,
        PorterUpgrade,
        Seller,
        SellerUpgrade,
        Capacity,
        Speed,
        Other
    };
    /// Something on offer: a pad to stand on or a staff panel button to tap.
    struct Offer {
        std::string key;   ///< node path of the pad or the button
        std::string what;  ///< for the progress lines
        int price = 0;
        Buy kind = Buy::Other;
        engine::Handle<engine::Node> pad;  ///< null for staff panel buttons
        bool upgradePad = false;
        std::string tab;  ///< the staff panel tab of a button
    };

    /// A pad that took no gold on a visit (no panel, a machine that takes nothing now) is left
    /// alone this long, game seconds.
    static constexpr double RestSeconds = 90.0;
    /// A price not yet seen on an upgrade pad is taken as this (the first level of most machines
    /// and counters), times the world factor.
    static constexpr int GuessedUpgradePrice = 200;
    /// Purchases that take longer than this to pay themselves back are not made, game minutes.
    static constexpr double PaybackMinutes = 60.0;
    /// A cheaper purchase that earns at least this share of the best one's income per gold is
    /// made at once rather than saving for the best.
    static constexpr double GoodEnoughShare = 0.5;
    /// Until the first worker is hired the bot does every job alone: a hire is worth this many
    /// times its estimate then (the first porter or farmer frees the player's hands for the counter).
    static constexpr double FirstWorkerWeight = 3.0;

    /// The estimated income a purchase of this kind adds, gold per game minute.
    static double IncomePerMinute(Buy kind);
    /// The kind of a pay-in pad from its path (as PadWatch names it, or a node path).
    static Buy PadKind(const std::string& path);

    /// Everything on offer now at bot time `time` in world `world`: the price pads on show,
    /// the upgrade pads with the price seen last (or a guess), the staff panel's rows as seen.
    std::vector<Offer> Offers(engine::Scene& scene, double time, int world) const;
    /// The offer to buy now with `gold` (see the class comment), or nothing.
    std::optional<Offer> Choose(const std::vector<Offer>& offers, int gold) const;

    /// A staff panel button seen with its price; a button no longer offered is forgotten.
    void SeePanelOffer(Offer offer) { panelOffers_[offer.key] = std::move(offer); }
    void ForgetPanelOffer(const std::string& key) { panelOffers_.erase(key); }
    /// The price seen on an upgrade pad; LastLevel once it showed its last level.
    void SeeUpgradePrice(const std::string& key, int price) { upgradePrices_[key] = price; }
    void SeeLastLevel(const std::string& key) { upgradePrices_[key] = LastLevel; }
    /// Leaves the pad `key` alone until bot time `until`.
    void Rest(const std::string& key, double until) { restUntil_[key] = until; }

private:
    static constexpr int LastLevel = -1;
    bool Resting(const std::string& key, double time) const;
    /// A farmer, porter or seller has been seen hired on the staff panel.
    bool WorkerHired() const;

    /// Staff panel buttons as last seen (key: button path).
    std::map<std::string, Offer> panelOffers_;
    /// Prices seen on upgrade pads (key: pad path), LastLevel once the pad showed its last level.
    std::map<std::string, int> upgradePrices_;
    /// Pads that took nothing on the last visit, and when to try them again.
    std::map<std::string, double> restUntil_;
};

}  // namespace devtools
