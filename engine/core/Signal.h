#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
/// One listener's liveness, shared between the signal's list and the connection that names it.
struct SignalSlotBase {
    virtual ~SignalSlotBase() = default;
    bool live = true;
};
}  // namespace detail

/// A listener's hold on a signal: while it lives the listener is called; destroying it (or
/// `Disconnect`) stops the calls. Keep it in the object the listener calls into, so the calls
/// end with that object. It may outlive the signal.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SignalSlotBase> slot) : slot_(std::move(slot)) {}
    ~Connection() { Disconnect(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : slot_(std::move(other.slot_)) { other.slot_.reset(); }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            slot_ = std::move(other.slot_);
            other.slot_.reset();
        }
        return *this;
    }

    /// Stops the calls; a listener taken off during an emission is not called later in it.
    void Disconnect() {
        if (auto slot = slot_.lock()) slot->live = false;
        slot_.reset();
    }
    /// Whether the listener is still called (false once the signal is gone).
    bool Connected() const {
        const auto slot = slot_.lock();
        return slot && slot->live;
    }

private:
    std::weak_ptr<detail::SignalSlotBase> slot_;
};

/// A notification with any number of listeners, called in the order they connected. The
/// owner of what happened owns the signal; listeners hold the `Connection` that `Connect`
/// returns. Listeners may connect, disconnect (themselves or others) and even destroy the
/// signal's owner while it emits: a listener connected during an emission is first called by
/// the next one, and one disconnected is not called any more.
template <typename... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() : state_(std::make_shared<State>()) {}
    ~Signal() {
        // Emissions still running hold the state; they stop at the next listener.
        for (const auto& slot : state_->slots) slot->live = false;
    }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    /// Adds a listener; it is called until the returned connection is destroyed.
    Connection Connect(Listener listener) {
        Compact(*state_);
        auto slot = std::make_shared<Slot>();
        slot->listener = std::move(listener);
        state_->slots.push_back(slot);
        return Connection(slot);
    }

    /// Calls every connected listener.
    void Emit(Args... args) const {
        // A local reference keeps the list alive should a listener destroy this signal.
        const std::shared_ptr<State> state = state_;
        ++state->emitting;
        const size_t count = state->slots.size();  // listeners added during the call wait
        for (size_t i = 0; i < count; ++i) {
            const std::shared_ptr<Slot> slot = state->slots[i];
            if (slot->live && slot->listener) slot->listener(args...);
        }
        --state->emitting;
        Compact(*state);
    }

    /// Listeners still connected.
    size_t ListenerCount() const {
        size_t n = 0;
        for (const auto& slot : state_->slots)
            if (slot->live) ++n;
        return n;
    }

private:
    struct Slot : detail::SignalSlotBase {
        Listener listener;
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> slots;
        int emitting = 0;
    };

    /// Drops disconnected listeners, never while an emission walks the list.
    static void Compact(State& state) {
        if (state.emitting > 0) return;
        std::erase_if(state.slots, [](const std::shared_ptr<Slot>& slot) { return !slot->live; });
    }

    std::shared_ptr<State> state_;
};

}  // namespace engine
