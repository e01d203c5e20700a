/*
 * Forwards analytics events to a single process-wide function pointer, and drops them while it is
 * null.
 */
#include "framework/EventMgr.h"

EventMgr::Sink& EventMgr::CurrentSink() {
    static Sink sink = nullptr;
    return sink;
}

void EventMgr::SetSink(Sink sink) {
    CurrentSink() = sink;
}

void EventMgr::SetEvent(const std::string& _name, const EventProperties& _eventProperties) {
    if (Sink sink = CurrentSink()) sink(_name, _eventProperties);
}
