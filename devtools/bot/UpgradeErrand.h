#pragma once
#include <string>

#include "devtools/bot/WalkingErrand.h"

namespace devtools {

/// Walks onto an upgrade pad, whose panel shows while the player stands on it (the price of
/// the next level, or the last level's mark), and pays for one level a visit. Remembers the
/// price it read for the choice.
class UpgradeErrand : public WalkingErrand {
public:
    /// Standing on the pad this long without the price moving ends the errand, game seconds.
    static constexpr double PatienceSeconds = 4.0;
    /// The panel's price label counts to its number over a second; read after this, game seconds.
    static constexpr double LabelSettleSeconds = 1.2;
    /// The player stands on a pad within this distance of its centre, units.
    static constexpr float PadReach = 0.8f;

    /// `key` is the pad's path (the choice's prices and rests), `what` its name in the
    /// progress lines, `price` the price last seen or guessed.
    UpgradeErrand(engine::Node* pad, std::string key, std::string what, int price)
        : pad_(pad), key_(std::move(key)), what_(std::move(what)), price_(price), shownPrice_(price) {}
    const char* Name() const override { return "upgrade on a pad"; }
    void Begin(BotFrame& frame) override;
    /// A pad that took nothing is rested.
    void End(BotFrame& frame) override;

private:
    void OnTheWay(BotFrame& frame) override;
    bool Stand(BotFrame& frame) override;

    engine::Handle<engine::Node> pad_;
    std::string key_;
    std::string what_;
    int price_;              ///< the highest price seen this visit
    int shownPrice_;         ///< the panel's price label, last frame
    int startGold_ = 0;      ///< gold shown when the errand began
    double patience_ = 0.0;  ///< time on the pad since it last took gold
    std::string levelSeen_;  ///< the panel's level label on stepping on
};

}  // namespace devtools
