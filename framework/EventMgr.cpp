#include "framework/EventMgr.h"

#include "sdkbundle/SDKBundle.h"

void EventMgr::SetEvent(const std::string& _name, const EventProperties& _eventProperties) {
    SDKBundle::SetEvent(_name, _eventProperties);
}
