#pragma once
#include <any>
#include <string>
#include <vector>

#include "framework/EventMgr.h"

/// While alive, every analytics event is kept as one line: its name, then " key=value" for each
/// integer property in key order. The sink it replaced is put back at the end, so tests after it
/// in the same process still reach the analytics bundle.
class EventRecorder {
public:
    EventRecorder() : before_(EventMgr::GetSink()) {
        Lines().clear();
        EventMgr::SetSink(&Record);
    }
    ~EventRecorder() { EventMgr::SetSink(before_); }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    /// The events so far, oldest first.
    const std::vector<std::string>& Events() const { return Lines(); }

private:
    EventMgr::Sink before_;
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static void Record(const std::string& name, const EventProperties& props) {
        std::string line = name;
        for (const auto& [key, value] : props)
            if (const int* v = std::any_cast<int>(&value)) line += " " + key + "=" + std::to_string(*v);
        Lines().push_back(line);
    }
};
