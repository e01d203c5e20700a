/*
 * Keeps the latest loading progress by listening to one broadcast message from InitMsg until
 * ClearMsg.
 */
#include "framework/LoadingWindow.h"

#include <any>

#include "engine/assets/ComponentRegistry.h"
#include "framework/Send.h"

CL_REGISTER_COMPONENT(LoadingWindow);

void LoadingWindow::InitMsg() {
    Send::RegisterMsg(SendType::LoadingProgress, BroadcastCallBack(this, &LoadingWindow::OnLoadingProgress));
}

void LoadingWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::LoadingProgress,
                        BroadcastCallBack(this, &LoadingWindow::OnLoadingProgress));
}

void LoadingWindow::OnLoadingProgress(const MsgArgs& p) {
    if (p.empty()) return;
    // The pointer form of any_cast gives null on a type mismatch, so a payload that is neither
    // float nor int leaves progress unchanged instead of throwing.
    if (const auto* f = std::any_cast<float>(&p[0]))
        progress = *f;
    else if (const auto* i = std::any_cast<int>(&p[0]))
        progress = static_cast<float>(*i);
}
