/*
 * Reads one saved integer and keeps it inside the range its owner can use. The setters return the
 * object itself, so limits and a replacement can be chained before Load does the reading and
 * checking.
 */
#include "framework/SavedInt.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "framework/LocalSave.h"

SavedInt::SavedInt(std::string_view owner, std::string key, int defaultValue)
    : owner_(owner), key_(std::move(key)), default_(defaultValue) {}

SavedInt SavedInt::Price(std::string_view owner, std::string key, int price) {
    SavedInt saved(owner, std::move(key), price);
    saved.AtLeast(0).Otherwise(price);
    return saved;
}

SavedInt& SavedInt::Range(int min, int max) {
    min_ = min;
    max_ = max;
    return *this;
}

SavedInt& SavedInt::Otherwise(int value) {
    otherwise_ = value;
    return *this;
}

int SavedInt::Load() const {
    const int saved = LocalSave::GetInt(key_, default_);
    if (saved >= min_ && saved <= max_) return saved;
    // The clamp is evaluated even when a replacement is set, so min_ must not exceed max_. A price
    // of 40 saved as -5 loads as 40; the clamp alone would give 0.
    const int value = otherwise_.value_or(std::clamp(saved, min_, max_));
    if (LocalSave::FirstWarning(key_)) {
        const std::string range = max_ == INT_MAX   ? fmt::format("below {}", min_)
                                  : min_ == INT_MIN ? fmt::format("above {}", max_)
                                                    : fmt::format("outside {} to {}", min_, max_);
        engine::Log::Warningf("{}: saved \"{}\" = {} is {}; using {}", owner_, key_, saved, range, value);
    }
    return value;
}
