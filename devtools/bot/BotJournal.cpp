/*
 * Formats the run's progress lines and closing summary, stamping each with game time through Clock
 * and flushing with std::endl so a line appears at once.
 */
#include "devtools/bot/BotJournal.h"

#include <fmt/format.h>

#include <ostream>

namespace devtools {

// Fractions are cut off, not rounded, and hours grow without padding: 3725.9 becomes 3725 whole
// seconds and reads 1:02:05.
std::string BotJournal::Clock(double seconds) {
    const long long s = static_cast<long long>(seconds);
    return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
}

void BotJournal::Note(double time, int gold, const std::string& text) {
    out_ << fmt::format("autoplay {} gold {}: {}", Clock(time), gold, text) << std::endl;
}

void BotJournal::PrintSummary(double time, int world, int gold, bool reachedSecondWorld) const {
    out_ << fmt::format("autoplay summary: {} game time, world {}, gold {}, {} purchases{}", Clock(time),
                        world + 1, gold, purchases_.size(),
                        reachedSecondWorld ? ", the second world entered" : ", the second world not reached")
         << std::endl;
    for (const Purchase& p : purchases_) out_ << fmt::format("  {} {}", Clock(p.t), p.what) << std::endl;
}

}  // namespace devtools
