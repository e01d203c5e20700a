#pragma once
#include <algorithm>
#include <map>
#include <vector>

#include "framework/BroadcastCallBack.h"
#include "framework/Singleton.h"

/// A synchronous publish/subscribe bus keyed by `K`; `TSend` is the concrete bus.
template <typename K, typename TSend>
class BaseSend : public Singleton<TSend> {
public:
    /// Subscribers per message key, in registration order. Lists are never removed.
    std::map<K, std::vector<BroadcastCallBack>> broadcastTable;

    /// Appends `callback` unless an equal one is registered for `type` already.
    void BaseRegisterMsg(K type, const BroadcastCallBack& callback) {
        auto& list = broadcastTable[type];
        DropGone(list);
        if (std::find(list.begin(), list.end(), callback) != list.end()) return;
        list.push_back(callback);
    }

    /// Removes the first callback equal to `callback`; silent when there is none.
    void BaseUnregisterMsg(K type, const BroadcastCallBack& callback) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        auto& list = it->second;
        DropGone(list);
        if (auto found = std::find(list.begin(), list.end(), callback); found != list.end())
            list.erase(found);
    }

    /// Calls every subscriber of `type` with `payload`. Dispatch runs over a copy of the list:
    /// changes made by handlers apply from the next message on; nested sends get their own copy.
    void BaseSendMsg(K type, const MsgArgs& payload) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        const std::vector<BroadcastCallBack> copy = it->second;
        const MsgArgs args = payload;
        for (const auto& callback : copy) callback(args);
    }

private:
    // A receiver destroyed without unregistering leaves its entry behind; a new receiver at the
    // same address would compare equal to it, so that entry must go before any comparison.
    static void DropGone(std::vector<BroadcastCallBack>& list) {
        list.erase(
            std::remove_if(list.begin(), list.end(), [](const BroadcastCallBack& c) { return c.Gone(); }),
            list.end());
    }
};
