#pragma once
#include <any>
#include <map>
#include <string>

#include "framework/Singleton.h"

/// Property map of an analytics event: name -> boxed integer or enumeration value.
using EventProperties = std::map<std::string, std::any>;

/// Analytics front: events go to the analytics service that installed itself as the sink (the
/// advertising bundle does, when the program is linked with it).
class EventMgr : public Singleton<EventMgr> {
public:
    /// Receives every event.
    using Sink = void (*)(const std::string& name, const EventProperties& props);

    /// Installs the service events are forwarded to (null drops them). Kept across games.
    static void SetSink(Sink sink);
    /// The service events go to now (null: none).
    static Sink GetSink() { return CurrentSink(); }
    /// Reports the event `_name` with its properties.
    void SetEvent(const std::string& _name, const EventProperties& _eventProperties);

private:
    static Sink& CurrentSink();
};
