#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/TypeName.h"
#include "framework/MaskItemView.h"
#include "framework/Singleton.h"

class BaseWindow;

/// Creates, opens and closes the windows. A window named W is the asset "ui/Win_" + W,
/// instantiated once on first use under its layer root and kept; windows are never destroyed.
class WindowMgr : public Singleton<WindowMgr> {
public:
    /// Every window ever created by name; an entry is empty when its asset could not be made.
    std::map<std::string, engine::Handle<BaseWindow>> allList;
    /// Names of the open windows, in opening order.
    std::vector<std::string> openList;
    /// The pooled dimming masks.
    std::vector<std::shared_ptr<MaskItemView>> maskItemViewList;

    template <typename T>
    void OpenWindow() {
        OpenWindow(engine::TypeNameOf<T>());
    }
    template <typename T>
    void CloseWindow() {
        CloseWindow(engine::TypeNameOf<T>());
    }
    /// Opens the window `winName` (creating it first); closes the other open windows of its
    /// group unless the group is 0. Opening an open window does nothing.
    void OpenWindow(const std::string& winName);
    /// Closes the window `winName` with its close animation when it is open.
    void CloseWindow(const std::string& winName);
    /// Closes every open window of `group`, in opening order.
    void CloseGroupWindow(int group);
    /// The window `name`, created hidden on first use; null when it cannot be made.
    BaseWindow* GetWindow(const std::string& name);
    /// Instantiates "ui/Win_" + `winName` hidden under its layer root; logs and returns null on
    /// failure.
    BaseWindow* InstantiateWin(const std::string& winName);
    /// Sorts the window under the layer root of its window type.
    void WinSetParent(BaseWindow& window);
    /// A free mask (a new one from "Prefab/ui/WindowMask" when every mask is in use), placed
    /// behind `winTR`; null when the mask asset cannot be made.
    std::shared_ptr<MaskItemView> GetMaskView(engine::Node& winTR);
    /// Does nothing (the windows are made on demand).
    void Init() {}
    /// Forgets every window and mask without destroying them.
    void Clear();

private:
    /// Names whose asset could not be made: they stay empty, as the first attempt logged.
    std::set<std::string> failed_;
};
