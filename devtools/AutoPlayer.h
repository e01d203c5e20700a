#pragma once
#include <glm/glm.hpp>

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "devtools/PadWatch.h"
#include "devtools/PathWalker.h"
#include "engine/core/Node.h"

namespace engine {
class Scene;
}

namespace devtools {

/// The autoplay bot (--autoplay). It plays as a person would: it looks at the scene (where
/// things stand, the labels on the pads, boxes, tables and the grinder, the chocolate shown on
/// the shelves, the customers queuing, the gold on the HUD) and acts only through the joystick
/// (a press and drags at the joystick's anchor) and taps on the HUD, the same pointer events
/// the platform delivers. It never calls the game's code or writes its keys. Buttons are found
/// by their node paths, so a new layout of the HUD does not mislead it.
///
/// Each decision picks one errand, the first of these that applies:
/// 1. buy and enter the second world from the map once the gold is there;
/// 2. tap the flying reward and watch its ad (the gold or the bus);
/// 3. carry the cocoa on its back to the grinder's drop-off, wake a sleeping farmer or porter;
/// 4. serve at an open counter where customers queue and no seller stands;
/// 5. put the chocolate it carries on a shelf of its kind that has room;
/// 6. buy what brings the most income for its price (below), on a pad or in the staff panel;
/// 7. fetch chocolate from a line's table when a shelf of that kind has room;
/// 8. take a full box, or chop, when the grinder runs low on cocoa;
/// 9. wait at an unstaffed counter for customers, or chop.
///
/// Buying: every purchase on offer has an estimated income it adds (gold per game minute, a
/// fixed table per kind of purchase, see AutoPlayer.cpp) and a price; the bot buys the one
/// with the highest income per gold when it can pay it, or a cheaper one that earns at least
/// half as much per gold; anything that would not pay itself back within an hour of play is
/// left alone, so the gold piles up for the second world. Upgrade pads and staff panel rows
/// show their prices only while looked at: the bot remembers what it saw (and guesses a first
/// price for upgrade pads it has not stood on yet). It prints a progress line for every
/// purchase and every game minute, and a summary at the end.
class AutoPlayer {
public:
    /// Longest time one errand may take before the bot thinks again, game seconds.
    static constexpr double ErrandLimitSeconds = 40.0;
    /// A progress line with the gold this often, game seconds.
    static constexpr double StatusEverySeconds = 60.0;
    /// The bot stops after this much game time without reaching the second world (a run
    /// without --frames/--seconds), game seconds: twelve hours.
    static constexpr double GiveUpSeconds = 12.0 * 3600.0;

    explicit AutoPlayer(std::ostream& out) : out_(out) {}

    /// Plays the input of the next frame. False once the bot is done (the second world is
    /// entered, or it gave up).
    bool BeforeFrame(engine::Scene& scene, double frameSeconds);
    /// Prints the final summary.
    void PrintSummary(engine::Scene& scene) const;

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
    /// The estimated income a purchase of this kind adds, gold per game minute.
    static double IncomePerMinute(Buy kind);
    /// The kind of a pay-in pad from its path (as PadWatch names it, or a node path).
    static Buy PadKind(const std::string& path);

private:
    enum class Errand {
        None,
        Carry,
        Pay,
        Upgrade,
        Chop,
        TakeBox,
        World,
        Fetch,
        Stock,
        Serve,
        Shop,
        Reward,
        Wake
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

    void Decide(engine::Scene& scene, glm::vec3 player);
    std::vector<Offer> Offers(engine::Scene& scene) const;
    /// The offer to buy now (see the class comment), or nothing.
    bool Resting(const std::string& key) const;
    /// Whether a standing errand looks over the scene again this frame.
    bool LookAgain(double frameSeconds);
    std::optional<Offer> Choose(const std::vector<Offer>& offers, int gold) const;
    /// A farmer, porter or seller has been seen hired on the staff panel.
    bool WorkerHired() const;
    void StartOffer(engine::Scene& scene, glm::vec3 player, const Offer& offer);
    void StartWalk(engine::Scene& scene, glm::vec3 player, glm::vec3 target);
    /// One frame of the current errand; false when it is over.
    bool Continue(engine::Scene& scene, glm::vec3 player, double frameSeconds);
    bool ContinueShop(engine::Scene& scene);
    bool ContinueReward(engine::Scene& scene);
    /// Reads the rows of the staff panel page on show into hudOffers_.
    void ReadPage(engine::Scene& scene, size_t page);
    void Press(engine::Scene& scene, glm::vec2 point);
    void Move(engine::Scene& scene, glm::vec2 point);
    void Release(engine::Scene& scene);
    bool TapHud(engine::Scene& scene, const std::string& path);
    void Note(engine::Scene& scene, const std::string& text);
    void NoticePurchases(engine::Scene& scene);

    std::ostream& out_;
    Errand errand_ = Errand::None;
    PathWalker walker_;
    bool walking_ = false;
    engine::Handle<engine::Node> target_;  ///< the pad, tree or box of the errand
    std::string targetName_;
    int targetPrice_ = 0;
    int targetKind_ = 0;  ///< chocolate kind of a fetch or stock errand
    double errandTime_ = 0.0;
    double standTime_ = 0.0;  ///< time spent standing at the errand's spot
    double patience_ = 0.0;   ///< time on an upgrade pad since it last took gold
    int shownPrice_ = 0;      ///< an upgrade pad's price label, last frame
    std::string levelSeen_;   ///< an upgrade pad's level label on stepping on
    int step_ = 0;            ///< step of a world, shop or reward errand
    double stepWait_ = 0.0;
    size_t shopPage_ = 0;
    int shopBuys_ = 0;
    bool touchDown_ = false;
    glm::vec2 touchPoint_{0.0f};
    double time_ = 0.0;
    double nextStatus_ = StatusEverySeconds;
    double thinkAt_ = 0.0;
    double nextShopLook_ = 0.0;  ///< when the staff panel is looked through again
    bool shopLooked_ = false;    ///< the staff panel has been looked through this run
    int lastCount_ = 0;          ///< what the errand watches (chocolate carried), last frame
    bool reachedSecondWorld_ = false;
    PadWatch pads_;
    /// Staff panel buttons as last seen (key: button path).
    std::map<std::string, Offer> hudOffers_;
    /// Prices seen on upgrade pads (key: pad path); -1 once the pad showed its last level.
    std::map<std::string, int> upgradePrices_;
    /// Pads that took nothing on the last visit, and when to try them again.
    std::map<std::string, double> restUntil_;
    std::string restKey_;  ///< the key of the errand's pad in restUntil_
    int startGold_ = 0;    ///< gold when the errand began
    double sinceLook_ = 0.0;
    bool servedLast_ = false;  ///< the last errand was a full turn at a counter
    struct Purchase {
        double t;
        std::string what;
    };
    std::vector<Purchase> purchases_;
};

}  // namespace devtools
