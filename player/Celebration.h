#pragma once

namespace engine {
class Node;
}

/// The player's side of a purchase or a level-up: a big burst with an expanding ring where the
/// player stands (the machine's own burst plays where it stands), a squash-and-stretch pop of
/// the bought piece, and a short buzz of the phone.
class Celebration {
public:
    /// Seconds the player's burst lives before it goes back to the pool.
    static constexpr float BurstSeconds = 1.6f;

    /// A pad's purchase completed; `piece` (may be null) pops when it is shown.
    static void Purchase(engine::Node* piece);
    /// A machine or a worker went up a level (its own burst plays at it).
    static void LevelUp();
    /// The player's capacity or speed went up: the ring flashes round the player.
    static void PlayerUpgrade();

private:
    /// The burst ("Fx"/"levelUpPlayer") at the player's feet, its ring widening and fading.
    static void BurstAtPlayer();
};
