#pragma once
#include <glm/glm.hpp>

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

/// How a pad takes the player's gold.
enum class PayPadKind {
    /// Unlocks something once: the whole balance, up to the price, goes in on each tick.
    OneShot,
    /// Buys one level per visit, the whole balance up to the price on each tick; arms the
    /// frame after the player steps on.
    LumpSumUpgrade,
    /// Buys one level per visit in growing instalments (a quarter of the price, then one more
    /// each tick); arms like LumpSumUpgrade and pays also while the player walks.
    Instalment,
};

/// The pay-in protocol every purchase pad in the world follows: while the player's own body
/// stands still on the pad, a repeating scheduled call on the pad's behaviour takes gold from
/// the balance, flies coins to the pad, saves the price still owed after every tick and runs
/// the purchase when nothing is owed any more.
///
/// A pad takes gold only from a player who stepped onto it: a pad that appears under a player
/// standing still (a purchase that opens the next pad, a player put somewhere by a purchase)
/// sleeps until the player has stepped off and on again. Walking onto a pad is the only way
/// in while the player moves, so an arrival while the player stands still is never a step.
///
/// A pad behaviour owns one PayPad, calls `Bind` once (before any contact), forwards its enter
/// and leave contacts to `OnEnter` / `OnExit` and, for the two upgrade kinds, calls `Update`
/// once per frame. The owed price itself stays with its owner (it is the owner's saved
/// quantity): the pad reads and writes it through `Hooks`.
class PayPad {
public:
    /// Seconds from arming to the first tick.
    static constexpr float FirstTick = 0.25f;
    /// Seconds between ticks of one-shot and instalment pads.
    static constexpr float ShortTick = 0.25f;
    /// Seconds between ticks of lump-sum upgrade pads (and the shelf-size one-shot pads).
    static constexpr float LongTick = 1.5f;
    /// Seconds the price label of a one-shot pad counts to its new value.
    static constexpr float LabelSeconds = 0.5f;
    /// Seconds the price label and bar of an upgrade pad's panel move to their new values.
    static constexpr float PanelSeconds = 1.0f;

    struct Config {
        PayPadKind kind = PayPadKind::OneShot;
        /// Name of the tick routine on the owner ("DecreaseGold" or "DecreaseMoney").
        std::string method = "DecreaseGold";
        /// Seconds between ticks; 0 takes the kind's own (ShortTick, or LongTick for lump sums).
        float interval = 0.0f;
    };

    struct Hooks {
        /// The price still owed (required).
        std::function<int()> getRemaining;
        /// Stores and saves the price still owed (required).
        std::function<void(int)> setRemaining;
        /// World point the coins fly to (default: the pad's price label, "Unlock/num" below the
        /// owner's node, while it is shown; else the owner's node position).
        std::function<glm::vec3()> coinTarget;
        /// Whether the pad sells anything now (default: always). A pad that has nothing to
        /// sell does not start its tick, and a running tick stops.
        std::function<bool()> canPay;
        /// The purchase: unlock (one-shot) or level + 1 (upgrade kinds). Runs once per completed price.
        std::function<void()> onComplete;
        /// Runs after every tick that did anything: one-shot pads count their label to the owed
        /// price over LabelSeconds, upgrade pads redraw their panel.
        std::function<void()> onTicked;
        /// Upgrade pads: the player stepped on (true) or off (false) the pad.
        std::function<void(bool)> onShow;
    };

    /// The price label the coins fly to by default: a node "num" under a node "Unlock".
    static constexpr const char* PriceLabel = "num";
    static constexpr const char* PriceLabelParent = "Unlock";
    /// The nearest price label below `root` (breadth first), or null.
    static engine::Node* FindPriceLabel(engine::Node& root);

    /// Whether `body` is the player's own body: tag "Player" on the player's layer (11) with
    /// the player's behaviour. Farmers and sellers carry the tag too but never pay.
    static bool IsPlayerBody(const engine::Node& body);

    /// Registers the tick routine under `config.method` on `owner`.
    void Bind(engine::Behaviour& owner, Config config, Hooks hooks);

    /// A body entered the pad; true when it is the player's, stepping on. Starts (one-shot)
    /// or arms (upgrade kinds) the tick unless `canPay` says no. The player's body arriving
    /// while the player stands still leaves the pad asleep (false) until it leaves again.
    bool OnEnter(const engine::Node& body);
    /// A body left the pad; true when it is the player's. Stops the tick.
    bool OnExit(const engine::Node& body);
    /// Per-frame step of the upgrade kinds: starts an armed tick (unless at the top level).
    void Update();
    /// One paying tick (the scheduled routine).
    void Tick();
    /// Cancels the tick routine.
    void Stop();
    /// Whether the tick routine is scheduled.
    bool Ticking() const;
    /// Whether the player's body is on the pad (stepped on, or arrived standing still).
    bool PlayerOn() const { return playerOn_; }
    /// Whether the player's body arrived on the pad standing still: the pad sleeps until it leaves.
    bool Asleep() const { return asleep_; }

    /// Upgrade kinds: armed by stepping on, consumed by the next frame.
    bool OnceTrigger = false;
    /// Upgrade kinds: the player is off the pad.
    bool isDecreaseBgPrecent = true;
    /// Upgrade kinds: the top level is reached; nothing more is sold.
    bool endLv = false;
    /// Instalment pads: the amount of the next instalment.
    int OnceMoney = 0;

private:
    void StartTick();
    void TickWhole();
    void TickInstalment();
    void Complete();
    glm::vec3 CoinTarget() const;
    bool CanPay() const { return !hooks_.canPay || hooks_.canPay(); }
    float Interval() const;

    engine::Handle<engine::Behaviour> owner_;
    Config config_;
    Hooks hooks_;
    bool playerOn_ = false;
    bool asleep_ = false;
    /// The price label, looked up on the first coin flight (the pad's parts are built by then).
    mutable engine::Handle<engine::Node> label_;
    mutable bool labelSought_ = false;
};
