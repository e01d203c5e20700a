#pragma once
#include "framework/BaseWindowWrapper.h"
#include "framework/MsgArgs.h"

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
    /// Reads the progress value (payload element 0, a number).
    void OnLoadingProgress(const MsgArgs& p);
};
