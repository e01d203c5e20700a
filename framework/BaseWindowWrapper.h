#pragma once
#include "engine/core/LifeToken.h"
#include "engine/core/TypeName.h"
#include "framework/BaseWindow.h"
#include "framework/WindowMgr.h"

/// A window class with a static instance: `T::Instance()` returns the window named after T,
/// creating it (hidden) on first use. Null when its asset is missing or has no T on its root.
template <typename T>
class BaseWindowWrapper : public BaseWindow {
public:
    static T* Instance() {
        if (T* live = instance_.Get()) return live;
        instance_ = dynamic_cast<T*>(WindowMgr::Instance().GetWindow(engine::TypeNameOf<T>()));
        return instance_.Get();
    }

private:
    static inline engine::Handle<T> instance_;
};
