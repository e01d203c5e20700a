#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/TypeName.h"
#include "framework/Singleton.h"

class BaseWindow;

/// Seed of the window manager: the names and calls the game state switch needs. Windows are
/// not built yet, so every open reports the missing window and carries on.
class WindowMgr : public Singleton<WindowMgr> {
public:
    /// Every window ever created, by name.
    std::map<std::string, BaseWindow*> allList;
    /// Names of the open windows, in opening order.
    std::vector<std::string> openList;

    void Init() {}
    /// The window `name`, or null.
    BaseWindow* GetWindow(const std::string& name);
    /// Opens the window `name`; a missing window logs "open window fail window is null " + name.
    void OpenWindow(const std::string& name);
    /// Opens the window named after T.
    template <typename T>
    void OpenWindow() {
        OpenWindow(engine::TypeNameOf<T>());
    }
    /// Closes every open window of `group`.
    void CloseGroupWindow(int group);
};
