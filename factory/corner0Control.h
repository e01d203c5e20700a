#pragma once
#include "engine/core/Behaviour.h"

/// The first corner, at the end of spline 0: turns arriving items onto spline 1, or discards
/// them while no line is open.
class corner0Control : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Node& other) override;
};
