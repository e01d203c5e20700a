#pragma once
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "framework/UIMaskState.h"

/// One pooled dimming mask: the mask object and whether a window holds it.
class MaskItemView {
public:
    engine::Handle<engine::Node> ItemGO;  ///< the mask object
    UIMaskState State = UIMaskState::None;

    /// Puts the mask just behind the window `winTR` (same parent, the sibling before it), takes
    /// the window's layer, names it "Mask", marks it in use and shows it.
    void SetData(engine::Node& winTR);
    /// Frees the mask and hides it.
    void ClearData();
};
