/*
 * Subscribes to the message bus in its constructor and unsubscribes in its destructor; payloads
 * collect in `messages` in between, in order of arrival.
 */
#pragma once
#include <vector>

#include "framework/Send.h"

/// Records every payload of one message type while it lives.
class BusRecorder {
public:
    explicit BusRecorder(SendType type) : type_(type) { Send::RegisterMsg(type_, Callback()); }
    ~BusRecorder() { Send::UnregisterMsg(type_, Callback()); }
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;

    std::vector<MsgArgs> messages;

private:
    // Built anew for registering and for unregistering, so owner and name must be the same both
    // times.
    BroadcastCallBack Callback() {
        return BroadcastCallBack(this, "record", [this](const MsgArgs& a) { messages.push_back(a); });
    }
    SendType type_;
};
