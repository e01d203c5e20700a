#pragma once
#include <glm/glm.hpp>

#include "devtools/bot/BotErrand.h"
#include "engine/core/Node.h"

namespace devtools {

/// An errand that walks to a spot and then stands there doing its work (most of them): while
/// walking it steers the joystick, following a node that moves; once arrived it lets go and
/// stands, counting the time stood, until Stand says it is over.
class WalkingErrand : public BotErrand {
protected:
    /// Sets out for `target`, or for `follow`'s position as it moves when given. Without a path
    /// the errand stands where it is.
    void WalkTo(BotFrame& frame, glm::vec3 target, engine::Node* follow = nullptr);
    bool Walking() const { return walking_; }

    /// A frame standing at the spot; false when the errand is over.
    virtual bool Stand(BotFrame& frame) = 0;
    /// A frame on the way, before the step.
    virtual void OnTheWay(BotFrame& frame) { (void)frame; }

    /// Game seconds stood at the spot (an errand may start it again).
    double standTime_ = 0.0;

private:
    bool Step(BotFrame& frame) final;

    bool walking_ = false;
    engine::Handle<engine::Node> follow_;
};

}  // namespace devtools
