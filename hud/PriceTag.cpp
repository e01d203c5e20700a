/*
 * Switches a button face and its price label between two looks, the bright one being read once at
 * construction.
 */
#include "hud/PriceTag.h"

#include "engine/core/Node.h"

PriceTag::PriceTag(const engine::Handle<engine::Button>& button, const engine::Handle<engine::Text>& price)
    : price_(price) {
    if (engine::Button* b = button.Get()) face_ = b->GetNode()->GetComponent<engine::Image>();
    // Build the tag before anything greys these controls, or grey would be remembered as bright.
    if (const engine::Image* face = face_.Get()) brightFace_ = face->color;
    if (const engine::Text* label = price_.Get()) brightPrice_ = label->color;
}

void PriceTag::Show(bool affordable) {
    affordable_ = affordable;
    if (engine::Image* face = face_.Get()) face->color = affordable ? brightFace_ : ShortButtonColor;
    if (engine::Text* label = price_.Get()) label->color = affordable ? brightPrice_ : ShortPriceColor;
}
