#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace engine {

/// One kept log line.
struct LogEntry {
    int level = 0;  ///< spdlog level: 0 trace .. 5 critical
    std::string text;
};

/// The most recent log lines, kept for the in-game log viewer and for tests.
class LogRing {
public:
    explicit LogRing(size_t capacity = 512) : capacity_(capacity) {}
    /// Appends a line, dropping the oldest when full.
    void Push(int level, std::string text);
    /// A copy of the kept lines, oldest first.
    std::vector<LogEntry> Entries() const;
    /// Whether any kept line contains `fragment`.
    bool Contains(const std::string& fragment) const;
    /// Number of kept lines containing `fragment`.
    size_t Count(const std::string& fragment) const;
    void Clear() { entries_.clear(); }
    size_t Size() const { return entries_.size(); }

private:
    size_t capacity_;
    std::deque<LogEntry> entries_;
};

}  // namespace engine
