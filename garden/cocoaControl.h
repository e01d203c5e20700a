#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/Tween.h"
#include "player/ChopTarget.h"
#include "player/PayPad.h"

class BoxControl;

/// A cocoa tree on its tree base: the lock pad while locked, pod growth, hits that knock pods
/// into the wooden box beside it, and handing the box to the player.
class cocoaControl : public ChopTarget {
public:
    /// The tree node (child 0); its children are the pod models.
    engine::Handle<engine::Node> cocoaTree;
    /// The node carrying the tree's animation controller (bool "IsCreate").
    engine::Handle<engine::Node> animator;
    /// The lock pad (child 1).
    engine::Handle<engine::Node> Unlock;
    bool isUnlock = false;
    /// Price label of the lock pad ("Unlock/num").
    engine::Handle<engine::Node> text;
    /// Remaining price while locked; 0 once unlocked.
    int money = 0;
    std::vector<engine::Handle<engine::Node>> cocoaSum;
    int nowCocoaNum = 0;
    int CocoaNumMax = 10;
    bool isCocoaMax = false;
    float CreateCocoaStart = 0.0f;
    float CreateCocoaEnd = 2.0f;
    float CreateCocoaOnce = 1.5f;
    /// The box's cocoa slots ("woodBacket/cocoa" children).
    std::vector<engine::Handle<engine::Node>> BoxCocoaSum;
    /// Cocoa counted into the box, pods in flight included.
    int nowBoxNumTrue = 0;
    /// Cocoa landed in the box.
    int nowBoxNum = 0;
    int BoxNumMax = 10;
    /// The box's cocoa holder "woodBacket/cocoa".
    engine::Handle<engine::Node> Box;
    bool isFull = false;
    std::vector<engine::Handle<engine::Node>> nowInTreeAttrack;
    std::vector<engine::Handle<engine::Node>> nowInTreePlayer;
    /// Index of the tree in the garden.
    int bh = 0;
    engine::Handle<BoxControl> boxControl;
    /// Box counter "woodBacket/sign/num".
    engine::Handle<engine::Node> cocoatxt;
    bool isMoveCocoa = false;
    std::vector<engine::Handle<engine::Node>> flycocoa;
    std::vector<engine::TweenHandle> flyTween;

    cocoaControl();
    /// Asset fields: "CocoaNumMax", "CreateCocoaEnd", "CreateCocoaOnce", "BoxNumMax".
    void Load(const nlohmann::json& params);
    /// Set up by the garden right after placing the base: unlocked or locked at `_money`.
    void OnStart(bool active, int _money, int _bh);
    /// Shows the tree and the box content when `active`, else the lock pad.
    void Init(bool active);
    /// Growth.
    void Update() override;
    /// One hit from an attacker standing at world `AttrackPos`.
    void DecreaseCocoa(glm::vec3 AttrackPos) override;
    bool IsUnlocked() const override { return isUnlock; }
    bool IsBoxFull() const override { return isFull; }
    bool CanGivePod() const override { return !nowInTreePlayer.empty() && !isFull && nowCocoaNum > 0; }
    void OnTriggerEnterDemo(engine::Node& contact);
    void OnTriggerExitDemo(engine::Node& contact);
    /// Box counter: "Max" once the box is counted full, else the landed count.
    void ResetCocoaUI();
    void BoxEmpty();
    /// Empties the box at once; pods still in flight go with the emptied box.
    void BoxClearTo0();
    /// Lands every pod in flight, then empties the box.
    void BoxClear();
    /// Offered by the box to a worker in its area: hands the whole box to `Person` when it is a
    /// farmer waiting for a box (and none is flying to it yet). `nowNum` is not used.
    bool BoxToPlayer(engine::Node& Person, int nowNum);
    /// Pay-in tick of the lock pad.
    void DecreaseGold();
    /// The lock pad's pay-in protocol.
    PayPad pad;

private:
    void FindParts();
    void MoveToBox(engine::Node* model);
    void MoveBoxEnd(engine::Node* model);
    void UnlockTree();
    /// The trunk's solid collider appears where the player may be standing (the price is paid
    /// anywhere in the tree's area): the player steps out of it, away from the trunk.
    void StepPlayerOutOfTrunk();
    void SetMoney(int value);
    void DropFlight(engine::Node* model);

    bool found_ = false;
    engine::TweenHandle shake_;
};
