#pragma once
#include "engine/core/Signal.h"
#include "framework/BaseWindowWrapper.h"
#include "framework/SendPayload.h"

/// The framework's loading screen. The game loads everything within its first frame, so the
/// window is opened and closed again in that frame and never seen; it exists so that the
/// start-up's state switch finds a real window. While open it follows `LoadingProgress`.
class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
public:
    /// The last progress reported while open (0..1 as senders give it); not shown.
    float progress = 0.0f;

    /// No asset-set fields.

    /// Subscribes to `LoadingProgress`.
    void InitMsg() override;
    void ClearMsg() override;
    void OnLoadingProgress(const SendPayload<SendType::LoadingProgress>& p);

private:
    engine::Connection progressListener_;  ///< while open
};
