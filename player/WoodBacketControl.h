#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"

/// A basket model (flying or carried) that shows a given number of cocoa.
class WoodBacketControl : public engine::Behaviour {
public:
    /// The basket's child "cocoa".
    engine::Handle<engine::Node> cocoa;
    /// The cocoa models, children of `cocoa` in order.
    std::vector<engine::Handle<engine::Node>> cocoas;

    /// Finds the cocoa models and hides them all.
    void Awake() override;
    /// Shows the first `nowNum` cocoa (as many as the basket has) and hides the rest.
    void OnStart(int nowNum);
    /// Hides every cocoa.
    void AllToDisable();

private:
    void FindParts();
    bool found_ = false;
};
