#pragma once
#include "devtools/bot/WalkingErrand.h"

namespace devtools {

/// Chops at a tree until its box is full (or for a while), then walks off with empty hands,
/// which takes the box onto the player's back.
class ChopErrand : public WalkingErrand {
public:
    /// Where the bot stands to chop: this far from the tree's centre, towards the garden's gate.
    static constexpr float ChopOffset = 1.2f;
    /// Walking off this much farther takes the box, units.
    static constexpr float TakeBoxWalk = 2.5f;
    /// Chopping stops after this long even when the box is not full, game seconds.
    static constexpr double ChopSeconds = 12.0;

    explicit ChopErrand(engine::Node* tree) : tree_(tree) {}
    const char* Name() const override { return takingBox_ ? "take a box" : "chop"; }
    void Begin(BotFrame& frame) override;

private:
    bool Stand(BotFrame& frame) override;

    engine::Handle<engine::Node> tree_;
    bool takingBox_ = false;
};

}  // namespace devtools
