#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/Tween.h"
#include "player/CarriedStack.h"
#include "player/PlayerCondition.h"

class AttrackControl;
class ChocolateEndControl;

/// The player character's behaviour: what the player carries (a box of cocoa or a stack of
/// chocolate), how it shows on the character, and the carry operations trees, the factory,
/// output tables and shelves call.
class PlayerControl : public engine::Behaviour, public CarriedStack {
public:
    /// Path of the axe in the character's rig (right hand).
    static constexpr const char* AxePath =
        "Armature/Hips/Spine/Spine1/Spine2/RightShoulder/RightArm/RightForeArm/RightHand/axe";

    PlayerCondition playerCondition = PlayerCondition::CutTree;
    /// Cocoa in the carried box (kept after the box is emptied; overwritten by the next box).
    int cocoaNum = 0;
    /// Chocolate carrying capacity.
    int Power = 5;
    /// Item codes of the carried chocolate, in pick-up order.
    std::vector<int> chocoNum;
    /// The carried box "BoxSum/woodBacket" (hidden while nothing is carried).
    engine::Handle<engine::Node> Box;
    /// The cocoa models inside the carried box, in order.
    std::vector<engine::Handle<engine::Node>> cocoaSum;
    /// Stack roots of world 0 ("BoxSum/ChocolateSum") and world 1 ("BoxSum/ChocolateSum 1").
    engine::Handle<engine::Node> ChocolateSum, ChocolateSum1;
    /// The stack slots of each root, bottom first.
    std::vector<engine::Handle<engine::Node>> ChocolateEnds, ChocolateEnds1;
    /// The slot views, parallel to the slot lists (null where a slot has none).
    std::vector<engine::Handle<ChocolateEndControl>> chocolateEndControls, chocolateEndControls1;
    engine::Handle<engine::Node> axe;
    engine::Handle<engine::Node> AttrackPos;
    engine::Handle<AttrackControl> attrackControl;
    /// The box flight running last.
    engine::TweenHandle flybox;

    PlayerControl();
    /// Finds the axe, the reach volume, the carried box and both stacks.
    void Awake() override;
    /// Collects the slots of both stacks again (hidden) and hides the roots.
    void CollectSlots();
    /// Forgets every slot (world teardown).
    void ClearSlots();

    /// Number of chocolate items carried.
    int nowChocolateNum() const { return m_nowChocolateNum; }
    /// Sets the count and announces the carried kinds with `ChocolateNumChange` (equal: nothing).
    void nowChocolateNum(int value);

    /// Flies a box holding `nowNum` cocoa from world `startPos` onto the player.
    void AddBox(glm::vec3 startPos, int nowNum);
    /// The box flight has landed: the carried box shows `nowNum` cocoa.
    void RecycleBox(engine::Node* box, int nowNum);
    /// Flies every carried cocoa to world `EndPos` and empties the hands.
    void UseBox(glm::vec3 EndPos);
    /// Hands free again, axe out, swings allowed.
    void ReSetCondition0();
    /// True (and swings stopped) while carrying cocoa or chocolate; false (swings allowed) otherwise.
    bool JudgeCarry();
    /// The stack is full.
    bool SearchChocolateMax() const { return m_nowChocolateNum >= Power; }
    /// Adds one item of `code` to the stack, unless it is full.
    void IsCarryChocolate(int code);
    /// Removes the first carried item of `code`.
    void RemoveChocolate(int code);
    /// Whether any carried item has `code`.
    bool GetEndChocolatebh2D(int code) const;

    // ---- the stack as a shelf takes from it: the player's item for shelf kind k has code 2k + 1 ----
    bool HandsOver() const override { return true; }
    bool CarriesFor(int kind) const override;
    glm::vec3 TopPosition() const override;
    void GiveFor(int kind) override { RemoveChocolate(2 * kind + 1); }

    /// Shows the carried codes on the current world's stack.
    void SetChocolateUI();
    void AxeActive(bool active);
    /// Forbids axe swings and stops the swing tick.
    void StopAttrack();
    /// Allows axe swings.
    void StartAttrack();
    /// Swing animation ("getCocoa").
    void AniAttackCocoaTree();
    /// Slap animation ("slap").
    void AniSlap();
    /// The swing's hit moment (an animation event): hits the tree in reach.
    void JudgeAttrackTree();
    /// The node carrying the character's animation controller (may be null).
    engine::Node* AnimatorNode() const { return animator_.Get(); }

private:
    void CollectStack(const char* path, engine::Handle<engine::Node>& root,
                      std::vector<engine::Handle<engine::Node>>& slots,
                      std::vector<engine::Handle<ChocolateEndControl>>& views);
    std::vector<engine::Handle<engine::Node>>* CurrentSlots();
    std::vector<engine::Handle<ChocolateEndControl>>* CurrentViews();

    int m_nowChocolateNum = 0;
    engine::Handle<engine::Node> animator_;
};
