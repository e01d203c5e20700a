#pragma once
#include "framework/BaseSend.h"
#include "framework/SendType.h"

/// The game's message bus.
class Send : public BaseSend<SendType, Send> {
public:
    /// Subscribes `callback` to `type` (at most once per receiver and handler).
    static void RegisterMsg(SendType type, const BroadcastCallBack& callback) {
        Instance().BaseRegisterMsg(type, callback);
    }
    /// Unsubscribes the callback equal to `callback`.
    static void UnregisterMsg(SendType type, const BroadcastCallBack& callback) {
        Instance().BaseUnregisterMsg(type, callback);
    }
    /// Delivers `payload` to every subscriber of `type` before returning.
    static void SendMsg(SendType type, const MsgArgs& payload = {}) { Instance().BaseSendMsg(type, payload); }
};
