#pragma once
#include <any>
#include <map>
#include <string>

#include "framework/Singleton.h"

/// Property map of an analytics event: name -> boxed integer or enumeration value.
using EventProperties = std::map<std::string, std::any>;

/// Analytics front. Events are built by the game and forwarded nowhere yet.
class EventMgr : public Singleton<EventMgr> {
public:
    /// Reports the event `_name` with its properties (forwarded nowhere in this build).
    void SetEvent(const std::string& _name, const EventProperties& _eventProperties);
};
