#pragma once
#include "engine/core/Node.h"
#include "framework/Contact.h"
#include "player/PayPad.h"

/// Who a body in a market volume is, by the game's contact vocabulary.
namespace MarketContacts {

/// The player character's own body (not a worker wearing the same tag).
inline bool IsPlayerBody(const engine::Node& n) {
    return PayPad::IsPlayerBody(n);
}
/// Someone who can staff a counter: the player, or a hired worker (a seller) on the worker layer.
inline bool IsStaff(const engine::Node& n) {
    return n.tag == Contact::PlayerTag &&
           (n.layer == Contact::PlayerLayer || n.layer == Contact::WorkerLayer);
}
inline bool IsCustomer(const engine::Node& n) {
    return n.tag == Contact::CustomerTag;
}
inline bool IsPorter(const engine::Node& n) {
    return n.tag == Contact::PorterTag;
}

}  // namespace MarketContacts
