#pragma once
#include <any>
#include <string>
#include <vector>

#include "framework/EventMgr.h"

/// While alive, every analytics event is kept as one line: its name, then " key=value" for each
/// integer property in key order. The sink is removed at the end.
class EventRecorder {
public:
    EventRecorder() {
        Lines().clear();
        EventMgr::SetSink(&Record);
    }
    ~EventRecorder() { EventMgr::SetSink(nullptr); }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    /// The events so far, oldest first.
    const std::vector<std::string>& Events() const { return Lines(); }

private:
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
