/*
 * Restores a staff slot's level and next price from the save, and decides which level changes are
 * let through. The constructor forces both values into a usable range before anything reads them.
 * AcceptsLv only judges a value, while StoreLv and StoreMoney write without checking, so a caller
 * has to ask AcceptsLv first.
 */
#include "player/StaffSlot.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/LevelMgr.h"
#include "framework/LocalSave.h"
#include "framework/WorldKey.h"

StaffSlot::StaffSlot(int bh, const char* levelKey, const char* moneyKey, std::span<const int> lvMoney)
    : bh_(bh),
      world_(LevelMgr::Instance().level()),
      levelKey_(levelKey),
      moneyKey_(moneyKey),
      lvMoney_(lvMoney) {
    const int saved = LocalSave::GetInt(WorldKey::In(world_, levelKey_, bh_), 0);
    // A level outside the table would index past the prices on the next purchase.
    level_ = std::clamp(saved, 0, TopLv());
    if (level_ != saved)
        engine::Log::Warningf("StaffSlot: saved {} {} is outside 0..{}, using {}", Name(), saved, TopLv(),
                              level_);
    // Needs the clamped level_: this price is the default when no price is saved and the
    // replacement for a negative one.
    const int price = PriceAt(level_);
    money_ = LocalSave::GetInt(WorldKey::In(world_, moneyKey_, bh_), price);
    if (money_ < 0) {
        // A negative price would pay the player for hiring.
        engine::Log::Warningf("StaffSlot: saved {} {} is negative, using {}",
                              WorldKey::In(world_, moneyKey_, bh_), money_, price);
        money_ = price;
    }
}

std::string StaffSlot::Name() const {
    return WorldKey::In(world_, levelKey_, bh_);
}

int StaffSlot::PriceAt(int i) const {
    if (i < 0 || i >= static_cast<int>(lvMoney_.size())) return 0;
    // For a base price of 100, slot 1 in world 0 pays 100 x 2 x 1 = 200, and slot 2 in world 1
    // pays 100 x 3 x 2 = 600.
    return lvMoney_[static_cast<size_t>(i)] * (bh_ + 1) * (world_ + 1);
}

bool StaffSlot::AcceptsLv(int value) const {
    if (world_ != LevelMgr::Instance().level()) {
        engine::Log::Warningf("StaffSlot: {} belongs to world {}, not the one played: level {} ignored",
                              Name(), world_, value);
        return false;
    }
    // Levels may be skipped: from level 1 with top 5, a 4 is accepted, while 1, 0 and 6 are
    // refused.
    if (value < 1 || value > TopLv() || value <= level_) {
        engine::Log::Infof("StaffSlot: {} stays at {}: level {} is not one it can take", Name(), level_,
                           value);
        return false;
    }
    return true;
}

void StaffSlot::StoreLv(int value) {
    level_ = value;
    LocalSave::SetInt(WorldKey::In(world_, levelKey_, bh_), value);
}

void StaffSlot::StoreMoney(int value) {
    money_ = value;
    LocalSave::SetInt(WorldKey::In(world_, moneyKey_, bh_), value);
}
