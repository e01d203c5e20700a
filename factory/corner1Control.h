#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "framework/SendPayload.h"

/// A line entry without a container: takes the line's items straight onto the line's belt,
/// passes the others on; its belt shows turning into the line while it is the last open line.
class corner1Control : public engine::Behaviour {
public:
    /// Line number (the great-grandparent's name); 0 when the name is not a line number.
    int bh = 0;
    engine::Handle<engine::Node> corner1;
    engine::Handle<engine::Node> corner2;
    /// The last item entering was meant for this line.
    bool shunt = false;

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Node& other) override;
    /// Shows the turning belt when this is the last open line, the running-on belt otherwise.
    void SetView();

private:
    engine::Connection levelListener_;  ///< `FactoryLvChange`, from Start to OnDestroy
};
