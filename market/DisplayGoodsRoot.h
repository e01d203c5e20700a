#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "market/DisplayGoodsCondition.h"

class CarriedStack;
class DisplayGoodsControl;

/// The goods area of one level of a shelf: its chocolate slots, the counts of chocolates landed
/// and reserved, and its volume, where the player and porters stock it and customers are
/// handed chocolate one at a time.
class DisplayGoodsRoot : public engine::Behaviour {
public:
    /// Seconds between two hand-over passes (and before the first).
    static constexpr float PassSeconds = 0.25f;

    /// Kind, copied from the shelf two levels up.
    int bh = 0;
    engine::Handle<DisplayGoodsControl> displayGoodsControl;
    /// The slots (children whose names contain "chocolate"), in child order.
    std::vector<engine::Handle<engine::Node>> chocolateSum;
    /// Slots reserved: landed plus in flight.
    int nowTureNum = 0;
    /// Chocolates landed and shown.
    int nowNum = 0;
    GoodsRootCondition goodsRootCondition = GoodsRootCondition::None;
    /// Customers inside the volume, in order of arrival.
    std::vector<engine::Handle<engine::Node>> CustomerSum;
    /// Porters inside the volume, in order of arrival.
    std::vector<engine::Handle<engine::Node>> porterSum;

    DisplayGoodsRoot();
    void Awake() override;
    void OnDisable() override;
    /// Finds the shelf and the slots (once; safe to call before the area is first shown).
    void Collect();
    /// Shows slot i exactly when i < `nowTureNum`.
    void SetChocolateView();
    /// Number of child nodes (the capacity shown on labels).
    int GetChocoaNum() const;
    /// Number of slots.
    int SlotCount() const { return static_cast<int>(chocolateSum.size()); }
    /// Landed count at or above the slot count.
    bool JudgeMax() const;
    /// Takes over `count` chocolates at once (a shelf level change): clamped to the slots,
    /// shown at once, `Full` recomputed.
    void SetGoods(int count);
    /// Forgets every chocolate (the area is no longer shown); flights still landing here only
    /// go back to the pool.
    void ClearGoods();
    /// Flies one chocolate of item code `bh` + 1 from world `startPos` into the next free slot.
    void GetChocolateView(const glm::vec3& startPos, int bh);
    /// One pass from the player's stack.
    void DisplayChocolate();
    /// One pass from the porters inside.
    void DisplayChocolatePorter();
    /// One pass to the customers inside.
    void DisplayChocolateCustomer();
    /// Takes one item of this shelf's kind from `stack` onto the shelf, flying from the top of
    /// the stack; false when the stack carries none.
    bool TakeFrom(CarriedStack& stack);
    void OnTriggerEnter(engine::Node& other) override;
    void OnTriggerExit(engine::Node& other) override;

private:
    void RecomputeFull();

    bool collected_ = false;
    /// The player's own body is inside (counted once however many contacts it makes).
    bool playerInside_ = false;
    /// Bumped by ClearGoods: a flight started before lands nowhere.
    int generation_ = 0;
};
