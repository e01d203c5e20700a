#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Signal.h"
#include "framework/SendPayload.h"

class PlayerControl;

/// The player character's speech bubble ("Full!"): shown for 3 s when asked, kept at one
/// orientation. It asks itself when the player's chocolate stack fills up: the moment a pick-up
/// takes the carried count to the capacity, the player says the hands are full (a table keeps
/// its chocolate from a full stack, and without the bubble standing there looks like a fault).
class DiaControl : public engine::Behaviour {
public:
    bool CanShow = false;
    float nowTime = 0.0f;
    float maxTime = 3.0f;
    float onceTime = 1.0f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    /// Shows the bubble for `maxTime` seconds (again from the start when already shown).
    void ToShow();
    /// `ChocolateNumChange` (the player's carried kinds): shows the bubble when the stack of the
    /// player this bubble belongs to has just become full.
    void OnChocolateNumChange(const SendPayload<SendType::ChocolateNumChange>& carried);

private:
    engine::Connection carriedListener_;  ///< from Awake to OnDestroy
    engine::Handle<PlayerControl> player_;
    /// The stack was full at the last change (a full stack says so once, not at every change).
    bool wasFull_ = false;
};
