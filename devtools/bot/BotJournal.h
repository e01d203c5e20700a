#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace devtools {

/// The bot's progress lines ("autoplay 0:00:03 gold 45: bought ...") and the purchases it has
/// made, for the summary at the end.
class BotJournal {
public:
    explicit BotJournal(std::ostream& out) : out_(out) {}

    /// Game seconds as h:mm:ss.
    static std::string Clock(double seconds);

    /// One progress line at `time` with the gold shown then.
    void Note(double time, int gold, const std::string& text);
    /// A purchase made at `time`.
    void Bought(double time, std::string what) { purchases_.push_back({time, std::move(what)}); }
    size_t Purchases() const { return purchases_.size(); }
    /// The summary line and every purchase with its time.
    void PrintSummary(double time, int world, int gold, bool reachedSecondWorld) const;

private:
    struct Purchase {
        double t;
        std::string what;
    };
    std::ostream& out_;
    std::vector<Purchase> purchases_;
};

}  // namespace devtools
