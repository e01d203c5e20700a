#pragma once
#include <array>
#include <concepts>
#include <cstddef>
#include <memory>
#include <utility>

#include "engine/core/Signal.h"
#include "framework/SendPayload.h"
#include "framework/Singleton.h"

/// The game's message bus: synchronous publish/subscribe by message name, each message with
/// the payload its `SendPayload` declares. `SendMsg` returns after every listener has run,
/// listeners are called in the order they started listening, and a message nobody listens to
/// is dropped. A listener holds the connection `Listen` returns (in the object its handler
/// calls into), so it stops hearing when that object goes. Nested sends run inside the outer
/// one; a listener that connects during a send first hears the next message, and one taken
/// off during a send is not called later in it.
class Send : public Singleton<Send> {
public:
    /// Whether message `T` has its payload declared in SendPayload.h (and a slot in the table).
    template <SendType T>
    static constexpr bool Carried = SendPayloadDeclared<T>&& static_cast<size_t>(T) < kSendTypeSlots;

    /// Delivers `payload` as message `T` to every listener of `T` before returning.
    template <SendType T>
    static void SendMsg(const SendPayload<T>& payload) {
        static_assert(Carried<T>, "no payload declared for this message in SendPayload.h");
        Send& bus = Instance();
        if (const auto& channel = bus.channels_[Index(T)])
            static_cast<const Channel<T>&>(*channel).signal.Emit(payload);
    }

    /// Calls `listener` with every later message `T` until the returned connection goes.
    template <SendType T, std::invocable<const SendPayload<T>&> F>
    [[nodiscard]] static engine::Connection Listen(F&& listener) {
        static_assert(Carried<T>, "no payload declared for this message in SendPayload.h");
        return Instance().ChannelOf<T>().signal.Connect(std::forward<F>(listener));
    }

    /// Listeners of `T` still connected.
    template <SendType T>
    static size_t ListenerCount() {
        static_assert(Carried<T>, "no payload declared for this message in SendPayload.h");
        const auto& channel = Instance().channels_[Index(T)];
        return channel ? static_cast<const Channel<T>&>(*channel).signal.ListenerCount() : 0;
    }

private:
    struct ChannelBase {
        virtual ~ChannelBase() = default;
    };
    template <SendType T>
    struct Channel : ChannelBase {
        engine::Signal<const SendPayload<T>&> signal;
    };

    static constexpr size_t Index(SendType type) { return static_cast<size_t>(type); }

    template <SendType T>
    Channel<T>& ChannelOf() {
        auto& channel = channels_[Index(T)];
        if (!channel) channel = std::make_unique<Channel<T>>();
        return static_cast<Channel<T>&>(*channel);
    }

    // Made on first listen; slot i holds a Channel of message i, so the casts above are exact.
    std::array<std::unique_ptr<ChannelBase>, kSendTypeSlots> channels_;
};
