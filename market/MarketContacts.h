#pragma once
#include "engine/core/Node.h"

/// Who a body in a market volume is, by the game's contact conventions: the player's body is
/// tagged "Player" on layer 11; workers lie on layer 7 (farmers and sellers tagged "Player",
/// porters "porter"); customers are tagged "Customer".
namespace MarketContacts {

inline constexpr int PlayerLayer = 11;
inline constexpr int WorkerLayer = 7;

/// The player character's own body (not a worker wearing the same tag).
inline bool IsPlayerBody(const engine::Node& n) {
    return n.tag == "Player" && n.layer == PlayerLayer;
}
/// The player or a hired worker standing in for them (a seller).
inline bool IsStaff(const engine::Node& n) {
    return n.tag == "Player" && (n.layer == PlayerLayer || n.layer == WorkerLayer);
}
inline bool IsCustomer(const engine::Node& n) {
    return n.tag == "Customer";
}
inline bool IsPorter(const engine::Node& n) {
    return n.tag == "porter";
}

}  // namespace MarketContacts
