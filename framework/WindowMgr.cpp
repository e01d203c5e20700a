/*
 * Makes windows by name on demand, tracks which are open and lends out dimming masks. Opening and
 * closing both go through GetWindow, which answers from allList or has InstantiateWin load the
 * asset, hide it and sort it under its layer. openList is updated before the window's own DoOpen
 * or DoClose runs. Clear also empties failed_, so names that failed are tried again afterwards.
 */
#include "framework/WindowMgr.h"

#include <algorithm>

#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/BaseWindow.h"
#include "framework/LocalAssetMgr.h"
#include "framework/UIRootTwoD.h"

BaseWindow* WindowMgr::GetWindow(const std::string& name) {
    if (auto it = allList.find(name); it != allList.end()) {
        // A window lost with its scene is made again in the current one; a window whose asset
        // failed stays empty (its failure was logged once).
        if (it->second || failed_.count(name)) return it->second.Get();
    }
    BaseWindow* window = InstantiateWin(name);
    // Stored even when null: the empty entry together with failed_ makes later calls return null
    // without loading again. For a window lost with its scene this replaces the dead handle.
    allList[name] = window;
    if (!window) failed_.insert(name);
    return window;
}

BaseWindow* WindowMgr::InstantiateWin(const std::string& winName) {
    auto asset = LocalAssetMgr::Instance().Load_UI(winName);
    if (!asset) {
        engine::Log::Errorf("无法获得窗口{}资源！", winName);
        return nullptr;
    }
    UIRootTwoD* root = UIRootTwoD::Instance();
    // Made inside the interface root so its creation step already sits in a canvas.
    engine::Node* node = engine::Prefab::Instantiate(*asset, root ? root->GetNode() : nullptr);
    if (!node) {
        engine::Log::Errorf("无法获得窗口{}资源！", winName);
        return nullptr;
    }
    node->SetName("Win_" + winName);
    node->SetActive(false);
    BaseWindow* window = node->GetComponent<BaseWindow>();
    if (!window) {
        engine::Log::Error("预制上没有挂对应的脚本:" + winName);
        return nullptr;
    }
    window->windowName_ = winName;
    WinSetParent(*window);
    return window;
}

// Without a root the window stays where it was instantiated.
void WindowMgr::WinSetParent(BaseWindow& window) {
    if (UIRootTwoD* root = UIRootTwoD::Instance())
        root->SortWindow(*window.GetNode(), window.windowInfo().windowType);
}

void WindowMgr::OpenWindow(const std::string& winName) {
    BaseWindow* window = GetWindow(winName);
    if (!window) {
        engine::Log::Error("open window fail window is null " + winName);
        return;
    }
    if (window->hasOpen) return;
    // Has to come before the push below, or the window being opened would be among the names
    // CloseGroupWindow goes through.
    if (const int group = window->windowInfo().group; group != 0) CloseGroupWindow(group);
    openList.push_back(winName);
    // Brings the window in front of the others in its layer; between layers the order of the layer
    // roots still decides.
    window->GetNode()->SetAsLastSibling();
    window->DoOpen();
}

void WindowMgr::CloseWindow(const std::string& winName) {
    BaseWindow* window = GetWindow(winName);
    if (!window) {
        engine::Log::Error("open window fail window is null " + winName);
        return;
    }
    if (!window->hasOpen) return;
    if (auto it = std::find(openList.begin(), openList.end(), winName); it != openList.end())
        openList.erase(it);
    window->DoClose(true);
}

void WindowMgr::CloseGroupWindow(int group) {
    // Works on a copy, since closing a window can erase its name from openList and invalidate the
    // iterators of a loop over it.
    const std::vector<std::string> names = openList;
    for (const std::string& name : names) {
        auto it = allList.find(name);
        // Looks in allList directly because GetWindow would create a lost window again just to
        // close it.
        BaseWindow* window = it != allList.end() ? it->second.Get() : nullptr;
        if (window && window->windowInfo().group == group) window->CloseWindow();
    }
}

// Hands out the first pooled mask whose State is None, else makes one under the window's own
// parent. The pool and the caller share ownership.
std::shared_ptr<MaskItemView> WindowMgr::GetMaskView(engine::Node& winTR) {
    // Masks lost with their scene are dropped rather than handed out.
    maskItemViewList.erase(std::remove_if(maskItemViewList.begin(), maskItemViewList.end(),
                                          [](const auto& m) { return !m->ItemGO; }),
                           maskItemViewList.end());
    std::shared_ptr<MaskItemView> view;
    for (const auto& m : maskItemViewList)
        if (m->State == UIMaskState::None) {
            view = m;
            break;
        }
    if (!view) {
        auto asset = LocalAssetMgr::Instance().Load_UIPrefab("WindowMask");
        engine::Node* item = asset ? engine::Prefab::Instantiate(*asset, winTR.Parent()) : nullptr;
        // Nothing is pooled or remembered on failure, so the next request tries the asset again.
        if (!item) return nullptr;
        view = std::make_shared<MaskItemView>();
        view->ItemGO = item;
        maskItemViewList.push_back(view);
    }
    view->SetData(winTR);
    return view;
}

void WindowMgr::Clear() {
    allList.clear();
    openList.clear();
    maskItemViewList.clear();
    failed_.clear();
}
