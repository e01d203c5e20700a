#include "framework/EventMgr.h"

void EventMgr::SetEvent(const std::string& _name, const EventProperties& _eventProperties) {
    // Analytics is the ad bundle's job; nothing is forwarded from here.
    (void)_name;
    (void)_eventProperties;
}
