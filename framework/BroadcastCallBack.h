#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/LifeToken.h"
#include "framework/MsgArgs.h"

/// A bus subscriber: a receiver object and one of its handlers. Two callbacks are equal when
/// they name the same receiver and the same handler, so a freshly built callback unregisters
/// the one registered earlier.
class BroadcastCallBack {
public:
    using Fn = std::function<void(const MsgArgs&)>;

    /// A member handler `void R::handler(const MsgArgs&)` of `receiver`. Receivers that carry
    /// a life token (scene behaviours) are skipped once destroyed instead of being called.
    template <typename R>
    BroadcastCallBack(R* receiver, void (R::*handler)(const MsgArgs&))
        : receiver_(receiver),
          handlerKey_(KeyOf(handler)),
          fn_([receiver, handler](const MsgArgs& a) { (receiver->*handler)(a); }) {
        if constexpr (requires { receiver->Token(); }) alive_ = receiver->Token();
        hasLife_ = !alive_.expired();
    }

    /// An explicit key pair: `receiver` identifies the subscriber, `handlerKey` the handler.
    BroadcastCallBack(const void* receiver, std::string handlerKey, Fn fn)
        : receiver_(receiver), handlerKey_(std::move(handlerKey)), fn_(std::move(fn)) {}

    bool operator==(const BroadcastCallBack& other) const {
        return receiver_ == other.receiver_ && handlerKey_ == other.handlerKey_;
    }

    /// Calls the handler, unless its receiver has been destroyed meanwhile.
    void operator()(const MsgArgs& args) const {
        if (Gone()) return;
        fn_(args);
    }

    /// Its receiver carried a life token and has been destroyed.
    bool Gone() const { return hasLife_ && alive_.expired(); }

private:
    template <typename H>
    static std::string KeyOf(H handler) {
        // The bytes of a member-function pointer identify it among pointers of its own type.
        std::string key = typeid(H).name();
        key.push_back('#');
        const size_t at = key.size();
        key.resize(at + sizeof(H));
        std::memcpy(key.data() + at, &handler, sizeof(H));
        return key;
    }

    const void* receiver_;
    std::string handlerKey_;
    Fn fn_;
    std::weak_ptr<engine::LifeToken> alive_;
    bool hasLife_ = false;
};
