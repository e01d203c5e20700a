#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
/// Listener ids are unique across every event of the process, so an id names one handler.
inline int NextUiListenerId() {
    static int next = 0;
    return ++next;
}
}  // namespace detail

/// An ordered list of handlers of an interface event (a button's clicks, a touch area's
/// presses). Handlers are told apart by the id AddListener returns, since std::function
/// has no equality.
template <typename... Args>
class UiEvent {
public:
    using Handler = std::function<void(Args...)>;

    /// Appends a handler; returns its id (never 0).
    int AddListener(Handler handler) {
        const int id = detail::NextUiListenerId();
        listeners_.push_back({id, std::move(handler)});
        return id;
    }
    /// Removes the handler with this id; false when it is not listed here.
    bool RemoveListener(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->id == id) {
                listeners_.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }
    bool HasListener(int id) const {
        for (const auto& l : listeners_)
            if (l.id == id) return true;
        return false;
    }
    /// Calls every handler in order. Handlers may add or remove handlers (or destroy the
    /// owner): the call runs over a copy taken first.
    void Invoke(Args... args) const {
        const auto copy = listeners_;
        for (const auto& l : copy)
            if (l.handler) l.handler(args...);
    }

private:
    struct Listener {
        int id;
        Handler handler;
    };
    std::vector<Listener> listeners_;
};

}  // namespace engine
