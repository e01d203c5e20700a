#pragma once
#include <iosfwd>
#include <memory>

#include "devtools/PadWatch.h"
#include "devtools/bot/BotErrand.h"
#include "devtools/bot/BotHands.h"
#include "devtools/bot/BotJournal.h"
#include "devtools/bot/Glance.h"
#include "devtools/bot/PurchaseChoice.h"
#include "engine/core/Node.h"

namespace engine {
class Scene;
}

namespace devtools {

/// The autoplay bot (--autoplay). It plays as a person would: it looks at the screen (where
/// things stand, the labels on the pads, boxes, tables and the grinder, the chocolate shown on
/// the shelves, the customers queuing, the HUD's counters and buttons) and acts only through
/// the joystick (a press and drags at the joystick's anchor) and taps on the HUD, the same
/// pointer events the platform delivers. It never calls the game's code or writes its keys.
///
/// It plays one errand at a time (devtools/bot/*Errand); once one is over it picks the next,
/// the first of these that applies:
/// 1. buy and enter the second world from the map once the gold is there;
/// 2. tap the flying reward and watch its ad (the gold or the bus);
/// 3. carry the cocoa on its back to the grinder's drop-off, wake a sleeping farmer or porter;
/// 4. serve at an open counter where customers queue and no seller stands;
/// 5. put the chocolate it carries on a shelf of its kind that has room;
/// 6. buy what brings the most income for its price (PurchaseChoice), on a pad or in the
///    staff panel;
/// 7. fetch chocolate from a line's table when a shelf of that kind has room;
/// 8. take a full box, or chop, when the grinder runs low on cocoa;
/// 9. wait at an unstaffed counter for customers, or chop.
/// It prints a progress line for every purchase and every game minute, and a summary at the end.
class AutoPlayer {
public:
    /// A progress line with the gold this often, game seconds.
    static constexpr double StatusEverySeconds = 60.0;
    /// The bot stops after this much game time without reaching the second world (a run
    /// without --frames/--seconds), game seconds: twelve hours.
    static constexpr double GiveUpSeconds = 12.0 * 3600.0;

    explicit AutoPlayer(std::ostream& out);
    ~AutoPlayer();

    /// Plays the input of the next frame. False once the bot is done (the second world is
    /// entered, or it gave up).
    bool BeforeFrame(engine::Scene& scene, double frameSeconds);
    /// Prints the final summary.
    void PrintSummary(engine::Scene& scene) const;

private:
    /// The next errand (see the class comment), or none when there is nothing to do.
    std::unique_ptr<BotErrand> Choose(engine::Scene& scene, glm::vec3 player);
    /// The errand of buying `offer`: on its pad, or in the staff panel.
    static std::unique_ptr<BotErrand> Buy(const PurchaseChoice::Offer& offer);
    void NoticePurchases(engine::Scene& scene);

    BotHands hands_;
    Glance glance_;
    BotJournal journal_;
    PurchaseChoice choice_;
    PadWatch pads_;
    std::unique_ptr<BotErrand> errand_;
    engine::Handle<engine::Node> player_;
    double time_ = 0.0;
    double nextStatus_ = StatusEverySeconds;
    double thinkAt_ = 0.0;
    double nextShopLook_ = 0.0;  ///< when the staff panel is looked through again
    bool shopLooked_ = false;    ///< the staff panel has been looked through this run
    bool servedLast_ = false;    ///< the last errand was a full turn at a counter
    bool reachedSecondWorld_ = false;
};

}  // namespace devtools
