#pragma once

/// The phone's short buzzes for purchases and level-ups, off while the sound switch is off
/// ("SOUNDON", kept by SoundMgr). Nothing happens where the device cannot vibrate.
class Vibration {
public:
    /// A purchase completed (a pad paid off, a hire, a player upgrade), milliseconds.
    static constexpr int PurchaseMs = 35;
    /// A level-up (a machine, a worker, the player), milliseconds.
    static constexpr int LevelUpMs = 60;

    /// Vibrates for `milliseconds` unless the sound switch is off.
    static void Buzz(int milliseconds);
    /// Whether the sound switch ("SOUNDON", default on) allows buzzing.
    static bool Allowed();
};
