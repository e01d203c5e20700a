/*
 * Holds lines in a deque, oldest at the front, and searches them by case-sensitive substring.
 */
#include "engine/core/LogRing.h"

namespace engine {

void LogRing::Push(int level, std::string text) {
    // Without this, capacity 0 would pop from an empty deque, which is undefined.
    if (capacity_ == 0) return;
    if (entries_.size() >= capacity_) entries_.pop_front();
    entries_.push_back({level, std::move(text)});
}

std::vector<LogEntry> LogRing::Entries() const {
    return {entries_.begin(), entries_.end()};
}

bool LogRing::Contains(const std::string& fragment) const {
    return Count(fragment) > 0;
}

size_t LogRing::Count(const std::string& fragment) const {
    size_t n = 0;
    // A line counts once, however often the fragment occurs in it.
    for (const auto& e : entries_)
        if (e.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
