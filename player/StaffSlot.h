#pragma once
#include <memory>
#include <span>
#include <string>

#include "engine/core/LifeToken.h"

/// One worker slot of the staff panel (a farmer, porter or seller record): its level (0 = not
/// hired) and the price of the next level, saved per slot and world under two keys, and the
/// worker it spawns and tunes. The slot keeps the world it was made in: every later write goes
/// to that world's keys, and a slot of a world no longer played ignores changes.
class StaffSlot {
public:
    /// `levelKey` and `moneyKey` are the key stems; `lvMoney` the base price per level, from
    /// level 0 to the top level (its last entry is the stored price at the top).
    StaffSlot(int bh, const char* levelKey, const char* moneyKey, std::span<const int> lvMoney);
    virtual ~StaffSlot() = default;
    StaffSlot(const StaffSlot&) = delete;
    StaffSlot& operator=(const StaffSlot&) = delete;

    /// The slot number (1-based).
    int Bh() const { return bh_; }
    /// The world the slot was made in.
    int World() const { return world_; }
    /// Current level: 0 (not hired) .. TopLv().
    int Lv() const { return level_; }
    /// Price of the next level.
    int Money() const { return money_; }
    /// Highest level.
    int TopLv() const { return static_cast<int>(lvMoney_.size()) - 1; }
    bool IsMax() const { return level_ >= TopLv(); }
    /// Whether a level change to `value` is taken: one of 1..top above the current level, in
    /// the world being played. Others are logged and ignored.
    bool AcceptsLv(int value) const;
    /// Base price of level index `i` x (slot + 1) x (world + 1); 0 outside the table.
    int PriceAt(int i) const;
    /// Hires (1) or upgrades the worker; ignored unless AcceptsLv(value).
    virtual void SetLv(int value) = 0;
    /// The worker speed boost starts (speed rate 2) or ends (1).
    virtual void UpSpeed() = 0;
    virtual void ReSpeed() = 0;

    const std::shared_ptr<engine::LifeToken>& Token() const { return token_; }

protected:
    /// Stores the level and saves it in the slot's world.
    void StoreLv(int value);
    /// Stores the next price and saves it in the slot's world.
    void StoreMoney(int value);
    /// A short name for logs ("FARMEREMPLOYLV1").
    std::string Name() const;

private:
    int bh_;
    int world_;
    const char* levelKey_;
    const char* moneyKey_;
    std::span<const int> lvMoney_;
    int level_ = 0;
    int money_ = 0;
    std::shared_ptr<engine::LifeToken> token_ = std::make_shared<engine::LifeToken>();
};
