#pragma once
#include <glm/glm.hpp>

#include "engine/core/LifeToken.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

/// A button that sells for gold, showing whether the player can pay: in its own bright colours
/// when the gold covers the price, grey with a red price when it does not. A short button still
/// takes the press (which shows the not-enough-gold tip); only its look changes.
class PriceTag {
public:
    /// The button's face when the gold is short.
    static constexpr glm::vec4 ShortButtonColor{0.64f, 0.61f, 0.58f, 1.0f};
    /// The price's colour when the gold is short.
    static constexpr glm::vec4 ShortPriceColor{1.0f, 0.42f, 0.38f, 1.0f};

    PriceTag() = default;
    /// Remembers the button's and the price label's colours as the affordable look.
    PriceTag(const engine::Handle<engine::Button>& button, const engine::Handle<engine::Text>& price);

    /// Shows the affordable look, or the short one.
    void Show(bool affordable);
    /// Shows whether `gold` covers `price`.
    void Show(int gold, int price) { Show(gold >= price); }
    /// The look shown now.
    bool Affordable() const { return affordable_; }

private:
    engine::Handle<engine::Image> face_;
    engine::Handle<engine::Text> price_;
    glm::vec4 brightFace_{1.0f};
    glm::vec4 brightPrice_{1.0f};
    bool affordable_ = true;
};
