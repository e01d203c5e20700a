#pragma once
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "hud/FlyRewardMarket.h"

class BattleWindow;

/// The flying reward of the HUD: once a minute a tappable object drifts from side to side
/// across the screen for up to 30 seconds; tapping it opens the gold window (FlyRewardWindow)
/// or the bus window (FlyReward2Window). Lives on the HUD's "FlyReward" node and is driven by
/// the BattleWindow that hosts it, which also keeps the shared `isShow` and `flyObjCdt`.
///
/// The drift is computed in its own space: x across the screen (±4 at the sides), y up
/// (about ±3.6), z depth. A plain proxy node follows those positions with the tweens, and the
/// flying object's anchored position is that point scaled into the HUD's layout units.
class FlyRewardPanel : public engine::Behaviour {
public:
    static constexpr float ANIM_TIME = 4.0f;  ///< one drift leg, seconds
    static constexpr float WAIT_TIME = 3.0f;  ///< pause added after a leg, seconds
    static constexpr float Z_POS = 99.0f;     ///< depth of a path's inner points
    /// Layout units per unit of the drift space, and the lift of its origin above the HUD's
    /// centre: x ±4 stays inside the 1080-wide layout, y stays below the counter row.
    static constexpr float LayoutUnit = 110.0f;
    static constexpr float LayoutLift = 150.0f;

    engine::Handle<engine::Button> btnFly;                  ///< the tappable object ("Button")
    engine::Handle<engine::Node> FlyObj;                    ///< the object's root: this node
    std::vector<engine::Handle<engine::Node>> FlyObjModel;  ///< looks: 0 gold, 1 customers
    float nowTime = 0.0f;                                   ///< time away so far
    float maxTime = 60.0f;                                  ///< time away before it shows again
    float nowTime2 = 0.0f;                                  ///< time shown so far
    float maxTime2 = 30.0f;                                 ///< time shown before it leaves on its own
    float speed = 1.0f;                                     ///< rate of both timers
    glm::vec3 spawnPos{4.0f, 0.0f, 99.0f};
    int32_t dir = 1;  ///< side of the next leg (±1)
    glm::vec3 repePos{2.0f, 3.0f, 99.0f};
    std::vector<glm::vec3> posList{{2.0f, 3.0f, 99.0f}, {0.0f, 0.0f, 100.0f}, {2.0f, -3.0f, 99.0f}};
    engine::TweenHandle moveTW;     ///< the entry move
    engine::TweenHandle repeTW;     ///< the current leg
    engine::RoutineHandle coDelay;  ///< starts the next leg

    /// Finds the object's parts below this node; `host` holds `isShow` and `flyObjCdt`.
    void InitCtrl(BattleWindow* host);
    /// Wires the tap (once).
    void InitMsg();
    /// The per-frame timers (the host skips them while a reward window is open).
    void OnUpdate();
    /// A new world: the next object comes a full minute later; one on screen leaves next frame.
    void ReInit();

    void Show();
    void Hide();
    void Reset();
    void RandomPos();
    void RepeMove();
    /// Waits ANIM_TIME + WAIT_TIME, then the next leg.
    void CoRepeMove();
    void StopAnim();
    /// The object is tapped: it leaves and the offer's window opens.
    void OnRewardClick();
    /// Shows the object at the next frame.
    void ShowFlyObj() { nowTime = maxTime; }

    /// `number` points from S to E: x in even steps, y wobbling about 1.2 x S.y, inner z Z_POS;
    /// the last point is E.
    static std::vector<glm::vec3> GetMovePath(glm::vec3 StartVec, glm::vec3 EndVec, int number);
    /// Odd i: 0.05..0.15; even i: -0.15..-0.05.
    static float GetRamdomLength(int i);
    /// Gold offered: the counters' mean price rate x customers per minute x 2.5 x 20, truncated,
    /// times the world factor.
    static int32_t GoldAmount(const FlyRewardMarket& market, int world);
    /// Where a drift-space point lies in the HUD, layout units from its centre.
    static glm::vec2 ToLayout(const glm::vec3& p);

    /// The drift-space position of the object now.
    glm::vec3 Position() const;

    void OnDestroy() override;

private:
    void PlaceAt(const glm::vec3& p);
    void FollowProxy();
    engine::Node* Proxy();

    engine::Handle<BattleWindow> host_;
    engine::Handle<engine::Node> proxy_;
    bool wired_ = false;
};
