#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"

/// Forwards the contacts of its node's trigger volume to whoever listens (a machine's pad,
/// its item zone, a shelf's or a counter's pad on a child node): listeners keep the
/// connections, so a listener gone hears nothing more.
class TriggerProxy : public engine::Behaviour {
public:
    /// A body entered the volume.
    engine::Signal<engine::Node&> Entered;
    /// A body left the volume.
    engine::Signal<engine::Node&> Exited;

    void OnTriggerEnter(engine::Node& other) override { Entered.Emit(other); }
    void OnTriggerExit(engine::Node& other) override { Exited.Emit(other); }
};
