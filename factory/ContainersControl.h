#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

class MoldControl;
class ProcessControl;

/// A line's entry container: takes the line's items off the distribution belt, holds them and
/// releases one every 3 s onto the line's own belt, faster with the staff levels of the line's
/// mold and processing machine.
class ContainersControl : public engine::Behaviour {
public:
    /// Line number (the great-grandparent's name); 0 when the name is not a line number.
    int bh = 0;
    /// Count label "Canvas/Text".
    engine::Handle<engine::Node> numtxt;
    /// Items held.
    int nowNum = 0;
    /// The last item entering was meant for this line.
    bool shunt = false;
    float nowTime = 0.0f;
    float maxTime = 3.0f;
    float chocolateSpeed = 1.0f;
    /// Release rate and the released items' follow speed: (1 + the mold's GetSpeed()) x
    /// (1 + the processing machine's GetSpeed()).
    float chocolateSpeednow = 1.0f;
    engine::Handle<MoldControl> moldControl;
    /// The line's processing machine at "processMachine/Process" under the grandparent.
    engine::Handle<ProcessControl> processControl;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Node& other) override;

private:
    void Release();
    void ReSetUI();
};
