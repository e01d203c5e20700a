#pragma once
#include <glm/glm.hpp>

#include <array>
#include <string>
#include <vector>

#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "framework/SendPayload.h"
#include "framework/Singleton.h"
#include "player/PlayerMoveCondition.h"

class AttrackControl;
class PlayerControl;

/// The player character: spawning, the floating joystick, walking and facing, the two upgrade
/// tracks (capacity and speed), and the coin flights of pay-in pads.
class PlayerMgr : public Singleton<PlayerMgr> {
public:
    // ---- save keys (stem + world) and tables ----
    static constexpr const char* POWERLV = "POWERLV";
    static constexpr const char* POWERMONEY = "POWERMONEY";
    static constexpr const char* SPEEDLV = "SPEEDLV";
    static constexpr const char* SPEEDMONEY = "SPEEDMONEY";
    static constexpr int PowerLvMax = 15;
    static constexpr int SpeedLvMax = 6;
    /// Price of the next speed level by level (world 0); 0 at the top.
    static constexpr std::array<int, SpeedLvMax + 1> SpeedLvMoney{100, 1000, 2000, 3000, 4000, 5000, 0};
    /// Joystick knob radius, pixels.
    static constexpr float JoystickRadius = 40.0f;
    /// Height of a paying coin's arc above the straight line from the player to the pad, metres.
    static constexpr float CoinArcHeight = 1.6f;
    /// Turn of a paying coin about the vertical during its flight, degrees.
    static constexpr float CoinFlipDegrees = 540.0f;
    /// Squared-deflection share (of the full radius) above which the player walks.
    static constexpr float MoveThreshold = 0.1f;

    /// Price of the next capacity level by level (world 0): 100, then 7000 / (15 - level), 0 at the top.
    static std::array<int, PowerLvMax + 1> PowerLvMoney();
    /// Walking factor of a speed level: 0.14 + 0.02 x level.
    static float SpeedOf(int speedLv) { return 0.14f + 0.02f * static_cast<float>(speedLv); }

    engine::Handle<engine::Node> PlayerF;
    engine::Handle<engine::Node> Player;
    engine::Handle<PlayerControl> playerControl;
    engine::Handle<AttrackControl> attrackControl;
    engine::Handle<engine::Node> ArrowRoot;
    /// Screen position (pixels, y up, z 0) where the current touch began, and the last drag.
    glm::vec3 MouseEnter{0.0f};
    glm::vec3 MouseDrag{0.0f};
    /// Joystick deflection in pixels, length at most 40.
    glm::vec3 nowDirection{0.0f};
    /// The HUD's joystick root, its base ("In", first child) and knob ("Out", the base's first
    /// child); handed over by `UseJoystick`.
    engine::Handle<engine::Node> MouseControl, In, Out;
    /// Size of the HUD's root interface area, interface units; see `SetInterfaceSize`.
    float initwidth = 0.0f;
    float initheight = 0.0f;
    bool canMove = false;
    /// A press has begun and no drag followed yet: the character keeps its facing (the drag
    /// point of the last touch would swivel it).
    bool keepFacing = false;
    /// Walking factor: world units per second per pixel of deflection.
    float speed = 0.2f;
    PlayerMoveCondition playerMoveCondition = PlayerMoveCondition::Idle;

    /// The interface's joystick graphics the touches move: root, base and knob (any may be empty).
    void UseJoystick(engine::Handle<engine::Node> root, engine::Handle<engine::Node> base,
                     engine::Handle<engine::Node> knob);
    /// Size of the interface area the touches are measured in, interface units.
    void SetInterfaceSize(float width, float height);

    void Init();
    void InitPlayer();
    void InitMsg();
    void ClearMsg();
    void Clear();
    void StartBattle() { canMove = true; }
    void OnCtrlDown(const SendPayload<SendType::CtrlDown>& payload);
    void OnCtrlDrag(const SendPayload<SendType::CtrlDrag>& payload);
    void OnCtrlUp(const SendPayload<SendType::CtrlUp>& payload);
    /// Per-frame step: animation, walking state, move and facing.
    void OnUpdate();

    // ---- upgrades ----
    int PowerLv() const { return m_PowerLv; }
    /// Buys capacity level `value` (0..15; above does nothing): capacity value + 5, next price saved.
    void PowerLv(int value);
    int PowerMoney() const { return m_PowerMoney; }
    void PowerMoney(int value);
    int SpeedLv() const { return m_SpeedLv; }
    /// Buys speed level `value` (0..6; above does nothing): walking factor and next price saved.
    void SpeedLv(int value);
    int SpeedMoney() const { return m_SpeedMoney; }
    void SpeedMoney(int value);

    // ---- pay-in pads ----
    /// One paying tick: four coins fly from the player to world `EndPos`; an interstitial is requested.
    void ShowDecreaseGold(glm::vec3 EndPos);
    /// Returns a coin to the pool (parent kept).
    void RecycleGold(engine::Node* coin);

private:
    void LoadUpgrades();
    void MoveCharacter(engine::Node& character, const glm::vec3& delta);
    /// Plays a footstep each time a foot of the walk cycle lands.
    void Footsteps(engine::Node& character, engine::Node* animatorNode);
    /// A pointer position (pixels, y down) as the joystick's point (y up).
    static glm::vec3 JoystickPoint(glm::vec2 pointer);
    /// Radius of the joystick base, interface units (0 without one).
    float BaseRadius() const;

    int m_PowerLv = 0;
    int m_PowerMoney = 0;
    int m_SpeedLv = 0;
    int m_SpeedMoney = 0;
    int stepsTaken_ = -1;  // footfalls of the walk cycle heard so far (two a cycle); -1 standing
    /// The joystick messages heard while a world is built.
    std::vector<engine::Connection> busListeners_;
};
