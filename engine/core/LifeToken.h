#pragma once
#include <memory>

namespace engine {

/// Shared liveness flag owned by a node or behaviour; handles keep a weak reference to it,
/// so a handle to something destroyed reads as empty instead of dangling.
struct LifeToken {};

/// Non-owning, checkable reference to an object that owns a LifeToken.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    /// Builds a handle from an object exposing `Token()`; null gives an empty handle.
    Handle(T* object) : ptr_(object) {
        if (object) token_ = object->Token();
    }
    template <typename U>
    Handle(const Handle<U>& other) : ptr_(other.Get()) {
        if (ptr_) token_ = ptr_->Token();
    }

    /// The object, or null once it has been destroyed.
    T* Get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<LifeToken> token_;
};

}  // namespace engine
