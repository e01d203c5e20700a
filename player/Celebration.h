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

    /// A pad's purchase completed. The models of `piece` (may be null) pop: the direct
    /// children of the pad's own piece, or of its parent when the pad hid itself, that hold
    /// meshes or models and nothing but looks (meshes, models, labels, particles). An `unlock`
    /// also bursts at the piece and grows out of half its size; a level only squashes.
    static void Purchase(engine::Node* piece, bool unlock);
    /// A machine or a worker went up a level (its own burst plays at it).
    static void LevelUp();
    /// The player's capacity or speed went up: the ring flashes round the player.
    static void PlayerUpgrade();

private:
    /// Whether `node` and its subtree carry only meshes or models, world labels, particles (and an
    /// earlier pop); sets `hasMesh` when a mesh or model is among them.
    static bool OnlyLooks(const engine::Node& node, bool& hasMesh);
    /// The burst ("Fx"/"levelUpPlayer") at the player's feet, its ring widening and fading.
    static void BurstAtPlayer();
};
