#pragma once
#include <climits>
#include <optional>
#include <string>
#include <string_view>

/// One saved integer as its owner loads it: the whole key (built with WorldKey for per-world and
/// numbered keys), the value an absent key gives, the range the game can use and what a stored
/// value outside that range becomes. A value that cannot be read at all (outside 32 bits, of
/// another type) is the store's business: it gives the default with the store's warning.
///
/// A stored value outside the range is clamped into it, or replaced by the value Otherwise
/// names, with one warning per key for as long as the store stays installed: a world switch
/// that reloads the same bad value says nothing new. Nothing is written back; the owner's next
/// change saves a good value.
class SavedInt {
public:
    /// `owner` names the class in the warning ("GardenMgr").
    SavedInt(std::string_view owner, std::string key, int defaultValue = 0);

    /// A price still to pay, whose table gives `price`: an absent or negative one is `price`,
    /// so that a broken save never pays the player for standing on a pad.
    static SavedInt Price(std::string_view owner, std::string key, int price);

    /// The usable range, both ends included (the whole int range unless set).
    SavedInt& Range(int min, int max);
    /// The same with no upper end.
    SavedInt& AtLeast(int min) { return Range(min, INT_MAX); }
    /// A stored value outside the range gives `value` instead of the nearer end.
    SavedInt& Otherwise(int value);

    /// Reads the key from LocalSave.
    int Load() const;

    const std::string& Key() const { return key_; }

private:
    std::string owner_;
    std::string key_;
    int default_;
    int min_ = INT_MIN;
    int max_ = INT_MAX;
    std::optional<int> otherwise_;
};
