#include "framework/WindowMgr.h"

#include "engine/core/Log.h"

BaseWindow* WindowMgr::GetWindow(const std::string& name) {
    auto it = allList.find(name);
    return it == allList.end() ? nullptr : it->second;
}

void WindowMgr::OpenWindow(const std::string& name) {
    BaseWindow* window = GetWindow(name);
    if (!window) {
        engine::Log::Error("open window fail window is null " + name);
        return;
    }
    openList.push_back(name);
}

void WindowMgr::CloseGroupWindow(int group) {
    // No window carries a group yet; the copy keeps closing safe once windows close themselves.
    const std::vector<std::string> open = openList;
    (void)open;
    (void)group;
}
