#pragma once
#include <vector>

#include "framework/Send.h"

/// Records every payload of message `T` while it lives.
template <SendType T>
class BusRecorder {
public:
    std::vector<SendPayload<T>> messages;

private:
    engine::Connection listener_ =
        Send::Listen<T>([this](const SendPayload<T>& p) { messages.push_back(p); });
};
