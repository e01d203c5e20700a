#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

class cocoaControl;

/// The wooden box beside a tree (child "woodBacket"): its fill state and the workers standing
/// in its area waiting for it.
class BoxControl : public engine::Behaviour {
public:
    bool isFull = false;
    bool isEmpty = true;
    /// Landed count at the last landing.
    int nowNum = 0;
    engine::Handle<cocoaControl> _cocoaControl;
    /// Workers inside the box's area, in the order they entered.
    std::vector<engine::Handle<engine::Node>> person;
    /// Set at every landing, cleared at a hand-over.
    bool BoxMoveOnce = true;

    void Awake() override;
    void OnTriggerEnter(engine::Node& other) override;
    void OnTriggerExit(engine::Node& other) override;
    /// Offers a box with cocoa to the waiting workers, in the order they entered.
    void Update() override;
    /// A pod landed: the box holds `num`.
    void BoxDisEmpty(int num);
    /// The tenth pod landed.
    void BoxFull();
};
