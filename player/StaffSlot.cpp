/*
 * Keeps one slot's level and next price in step with the save. The constructor reads both under
 * keys built from the world, a stem and the slot number. Afterwards AcceptsLv judges a change,
 * while StoreLv and StoreMoney write without checking.
 */
#include "player/StaffSlot.h"

#include "engine/core/Log.h"
#include "framework/LevelMgr.h"
#include "framework/LocalSave.h"
#include "framework/SavedInt.h"
#include "framework/WorldKey.h"

// The stems and the price table are held by pointer and span, not copied, so they must outlive the
// slot.
StaffSlot::StaffSlot(int bh, const char* levelKey, const char* moneyKey, std::span<const int> lvMoney)
    : bh_(bh),
      world_(LevelMgr::Instance().level()),
      levelKey_(levelKey),
      moneyKey_(moneyKey),
      lvMoney_(lvMoney) {
    // A level outside the table would index past the prices on the next purchase.
    level_ = SavedInt("StaffSlot", Name()).Range(0, TopLv()).Load();
    // The level has to be loaded first, because the price passed here depends on it.
    money_ = SavedInt::Price("StaffSlot", WorldKey::In(world_, moneyKey_, bh_), PriceAt(level_)).Load();
}

std::string StaffSlot::Name() const {
    return WorldKey::In(world_, levelKey_, bh_);
}

int StaffSlot::PriceAt(int i) const {
    if (i < 0 || i >= static_cast<int>(lvMoney_.size())) return 0;
    // Slot 1 in world 0 with a base of 100 gives 100 x 2 x 1 = 200.
    return lvMoney_[static_cast<size_t>(i)] * (bh_ + 1) * (world_ + 1);
}

bool StaffSlot::AcceptsLv(int value) const {
    if (world_ != LevelMgr::Instance().level()) {
        engine::Log::Warningf("StaffSlot: {} belongs to world {}, not the one played: level {} ignored",
                              Name(), world_, value);
        return false;
    }
    // Levels may be skipped: from 1, a 3 passes if the top is at least 3.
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
