/*
 * Keeps the latest reported loading progress while subscribed to the message.
 */
#include "framework/LoadingWindow.h"

#include "engine/assets/ComponentRegistry.h"
#include "framework/Send.h"

CL_REGISTER_COMPONENT(LoadingWindow);

void LoadingWindow::InitMsg() {
    // A repeated call keeps the existing subscription, so one report is not handled twice.
    if (!progressListener_.Connected())
        progressListener_ =
            Send::Listen<SendType::LoadingProgress>([this](const auto& p) { OnLoadingProgress(p); });
}

void LoadingWindow::ClearMsg() {
    progressListener_.Disconnect();
}

void LoadingWindow::OnLoadingProgress(const SendPayload<SendType::LoadingProgress>& p) {
    progress = p.progress;
}
