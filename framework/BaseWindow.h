#pragma once
#include <glm/glm.hpp>

#include <functional>

#include <memory>
#include <string>
#include "engine/core/Tween.h"

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/MaskItemView.h"
#include "framework/WindowInfo.h"

/// The behaviour on a window's root. A window is created hidden once, then opened and closed
/// by WindowMgr; subclasses fill in the virtual steps. Open and close animations run on
/// unscaled time, so they play while the game is paused.
class BaseWindow : public engine::Behaviour {
public:
    engine::Handle<engine::Node> emptyClose;  ///< the full-area close button, when made
    std::shared_ptr<MaskItemView> mask;       ///< the dimming mask held while open
    bool hasOpen = false;
    engine::Handle<engine::CanvasGroup> canvasGroup;  ///< the root's group alpha control

    /// The window's settings: its WindowInfo, looked up once (a default one is attached to a
    /// window asset that has none).
    WindowInfo& windowInfo();
    /// The name the window manager knows this window by ("" until it has one).
    const std::string& WindowName() const { return windowName_; }

    /// Creation step: the empty-area close button, InitCtrl, the group alpha control.
    void Awake() override;
    /// A running animation ends with the window (its tween would call back into it).
    void OnDestroy() override { StopAnim(); }
    void DoOpen();
    void DoClose(bool needPlay);
    void ResetWindow();
    void PlayOpenAnim();
    void PlayCloseAnim();
    void AddMask();
    void AddClose();
    /// Whether an open or close animation is running.
    bool IsAnimating() const { return animRunning_; }

    virtual void InitCtrl() {}
    virtual void DestroyUI() {}
    virtual void OnPreOpen() {}
    virtual void OnOpen() {}
    virtual void OnPreClose() {}
    /// Releases the mask and hides the window.
    virtual void OnClose();
    virtual void InitMsg() {}
    virtual void ClearMsg() {}
    virtual void InitBtn() {}
    /// Asks WindowMgr to close this window.
    virtual void CloseWindow();

private:
    friend class WindowMgr;

    /// One running animation: position, scale and group alpha each move from `from` to `to`
    /// when their flag is set.
    struct Anim {
        float duration = 0.0f;
        bool position = false, scale = false, alpha = false;
        glm::vec3 fromPos{0.0f}, toPos{0.0f};
        glm::vec3 fromScale{1.0f}, toScale{1.0f};
        float fromAlpha = 1.0f, toAlpha = 1.0f;
        std::function<void()> onComplete;
    };

    void StopAnim();
    void StartAnim(Anim anim);
    /// Poses the window at eased progress `e` (0 start, 1 end) of the running animation.
    void ApplyAnim(float e);
    void FinishAnim();
    void SetAlpha(float alpha);
    float Alpha() const;

    engine::Handle<WindowInfo> m_windowInfo;
    std::string windowName_;
    Anim anim_;
    bool animRunning_ = false;
    float animProgress_ = 0.0f;      ///< eased progress the tween last wrote
    engine::TweenHandle animTween_;  ///< unscaled tween driving anim_ while it runs
};
