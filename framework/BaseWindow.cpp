/*
 * Runs a window from creation to opening and closing, with an optional animation at each end.
 * DoOpen and DoClose flip hasOpen, run the subclass steps and start an animation, whose end calls
 * OnOpen or OnClose. Both directions fill an Anim and hand it to StartAnim, where a tween moves
 * animProgress_ from 0 to 1 and ApplyAnim turns that progress into position, scale and alpha. One
 * animation exists at a time, held in anim_, so starting another drops the first together with its
 * completion. Awake has to run before opening, because fades need the canvasGroup it sets.
 */
#include "framework/BaseWindow.h"

#include <algorithm>

#include "engine/assets/Prefab.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "framework/LocalAssetMgr.h"
#include "framework/WindowMgr.h"

// Returns the cached component while the handle still resolves. Otherwise it searches the node
// again and attaches a default WindowInfo if none is found, so callers get a usable reference
// without a null check.
WindowInfo& BaseWindow::windowInfo() {
    if (WindowInfo* info = m_windowInfo.Get()) return *info;
    WindowInfo* info = GetNode()->GetComponent<WindowInfo>();
    if (!info) info = GetNode()->AddComponent<WindowInfo>();
    m_windowInfo = info;
    return *info;
}

// InitCtrl runs before canvasGroup is assigned here, so a subclass that calls for a fade from
// InitCtrl would change nothing: SetAlpha ignores an empty handle.
void BaseWindow::Awake() {
    AddClose();
    InitCtrl();
    engine::CanvasGroup* group = GetNode()->GetComponent<engine::CanvasGroup>();
    if (!group) group = GetNode()->AddComponent<engine::CanvasGroup>();
    canvasGroup = group;
}

void BaseWindow::AddClose() {
    // An existing emptyClose ends the call too, so calling this again does not stack a second
    // button.
    if (!windowInfo().closeOnEmpty || emptyClose) return;
    auto asset = LocalAssetMgr::Instance().Load_UIPrefab("WindowClose");
    if (!asset) return;
    engine::Node* close = engine::Prefab::Instantiate(*asset, GetNode());
    if (!close) return;
    close->layer = GetNode()->layer;
    close->SetName("EmptyClose");
    close->SetAsFirstSibling();  // behind all of the window's content
    emptyClose = close;
    auto* button = close->GetComponent<engine::Button>();
    if (!button) button = close->AddComponent<engine::Button>();
    // Drops listeners added from code before this point, so one click asks for one close.
    button->onClick.RemoveAllListeners();
    // The button lives inside the window, so it never outlives `this`.
    button->onClick.AddListener([this] { CloseWindow(); });
}

void BaseWindow::DoOpen() {
    if (hasOpen) return;
    // Set before the virtual steps run, so a DoOpen call made from inside one of them returns at
    // once.
    hasOpen = true;
    // Undoes the pose a close animation left behind, such as scale 0 or alpha 0; without it a
    // window reopened with another animation type could stay invisible.
    ResetWindow();
    OnPreOpen();
    InitMsg();
    GetNode()->SetActive(true);
    PlayOpenAnim();
    // OnOpen may already have closed the window (no open animation): no mask for it then.
    if (hasOpen) AddMask();
}

void BaseWindow::DoClose(bool needPlay) {
    if (!hasOpen) return;
    // Cleared before the close animation starts, so a second DoClose during it does nothing, while
    // a DoOpen during it is accepted and replaces the closing animation.
    hasOpen = false;
    ClearMsg();
    OnPreClose();
    if (needPlay)
        PlayCloseAnim();
    else
        OnClose();
}

void BaseWindow::ResetWindow() {
    GetNode()->SetLocalPosition(windowInfo().defaultPos);
    GetNode()->SetLocalScale(glm::vec3(1.0f));
    SetAlpha(1.0f);
}

void BaseWindow::SetAlpha(float alpha) {
    if (engine::CanvasGroup* g = canvasGroup.Get()) g->alpha = alpha;
}

float BaseWindow::Alpha() const {
    const engine::CanvasGroup* g = canvasGroup.Get();
    return g ? g->alpha : 1.0f;
}

void BaseWindow::PlayOpenAnim() {
    // Reopening during a close drops the pending OnClose here, which would otherwise hide the
    // window again.
    StopAnim();
    const WindowInfo& info = windowInfo();
    engine::Node* node = GetNode();
    Anim anim;
    anim.duration = info.animTime;
    anim.onComplete = [this] { OnOpen(); };
    switch (info.openAnimType) {
        case OpenAnimType::None:
            // With no animation OnOpen runs inside this call, and the prepared Anim is discarded
            // unused.
            OnOpen();
            return;
        case OpenAnimType::Position:
            node->SetLocalPosition(info.defaultPos);
            anim.position = true;
            anim.fromPos = info.defaultPos;
            anim.toPos = info.openPos;
            break;
        case OpenAnimType::Scale:
            anim.scale = true;
            anim.fromScale = glm::vec3(0.0f);
            anim.toScale = glm::vec3(1.0f);
            break;
        case OpenAnimType::Alpha:
            anim.alpha = true;
            anim.fromAlpha = 0.0f;
            anim.toAlpha = 1.0f;
            break;
        case OpenAnimType::ScaleAndAlpha:
            // The end values are left at the Anim defaults, scale 1 and alpha 1.
            anim.scale = anim.alpha = true;
            anim.fromScale = glm::vec3(0.0f);
            anim.fromAlpha = 0.0f;
            break;
        case OpenAnimType::Custom:
            OnOpen();
            engine::Log::Error("未实现");
            return;
    }
    StartAnim(std::move(anim));
}

void BaseWindow::PlayCloseAnim() {
    StopAnim();
    const WindowInfo& info = windowInfo();
    engine::Node* node = GetNode();
    Anim anim;
    anim.duration = info.animTime;
    anim.onComplete = [this] { OnClose(); };
    // Scale and alpha start from their present values, so closing during an opening does not jump:
    // a window that has grown to 0.4 shrinks from 0.4 to 0.
    anim.fromScale = node->LocalScale();
    anim.toScale = glm::vec3(0.0f);
    anim.fromAlpha = Alpha();
    anim.toAlpha = 0.0f;
    switch (info.closeAnimType) {
        case OpenAnimType::None:
            OnClose();
            return;
        case OpenAnimType::Position:
            node->SetLocalPosition(info.openPos);
            anim.position = true;
            anim.fromPos = info.openPos;
            anim.toPos = info.defaultPos;
            break;
        case OpenAnimType::Scale:
            anim.scale = true;
            break;
        case OpenAnimType::Alpha:
            anim.alpha = true;
            break;
        case OpenAnimType::ScaleAndAlpha:
            anim.scale = anim.alpha = true;
            break;
        case OpenAnimType::Custom:
            OnClose();
            engine::Log::Error("未实现");
            return;
    }
    StartAnim(std::move(anim));
}

void BaseWindow::StartAnim(Anim anim) {
    // The new animation arrives by value, so clearing anim_ here cannot touch it.
    StopAnim();
    anim_ = std::move(anim);
    animRunning_ = true;
    animProgress_ = 0.0f;
    // Poses the first frame now; otherwise a window opening by scale would show at full size until
    // the tween's first update.
    ApplyAnim(0.0f);
    // A zero duration ends at once, in the call that started it.
    if (anim_.duration <= 0.0f) {
        FinishAnim();
        return;
    }
    // Window animations run on unscaled time: a paused game still opens and closes them.
    animTween_ = engine::Tween::Float([this] { return animProgress_; },
                                      [this](float e) {
                                          animProgress_ = e;
                                          ApplyAnim(e);
                                      },
                                      1.0f, anim_.duration)
                     .SetEase(engine::Ease::OutQuad)
                     .SetUpdate(true)
                     .SetTarget(GetNode())
                     .OnComplete([this] { FinishAnim(); });
}

// Cancels without finishing: the pose stays where it was and onComplete is dropped uncalled, so a
// cut-short opening never reaches OnOpen.
void BaseWindow::StopAnim() {
    animTween_.Kill();
    animTween_.Reset();
    animRunning_ = false;
    anim_ = Anim{};
}

void BaseWindow::FinishAnim() {
    // Lands exactly on the end values, also for a zero duration, where no tween runs.
    ApplyAnim(1.0f);
    // Forget the animation before the completion runs: it may start the next one.
    auto done = std::move(anim_.onComplete);
    animTween_.Reset();
    animRunning_ = false;
    anim_ = Anim{};
    if (done) done();
}

void BaseWindow::ApplyAnim(float e) {
    engine::Node* node = GetNode();
    if (anim_.position) node->SetLocalPosition(glm::mix(anim_.fromPos, anim_.toPos, e));
    if (anim_.scale) node->SetLocalScale(glm::mix(anim_.fromScale, anim_.toScale, e));
    // Linear in e, which the tween has already eased: closing from alpha 0.6 to 0 gives 0.3 at e =
    // 0.5.
    if (anim_.alpha) SetAlpha(anim_.fromAlpha + (anim_.toAlpha - anim_.fromAlpha) * e);
}

void BaseWindow::AddMask() {
    if (!windowInfo().mask) return;
    // A window reopened during its close animation still holds its old mask, since OnClose has not
    // run; release that one before taking another.
    if (mask) mask->ClearData();
    mask = WindowMgr::Instance().GetMaskView(*GetNode());
}

// Runs after the close animation, so the mask stays up until the window has gone. An override that
// does not call this version must release the mask and deactivate the node itself.
void BaseWindow::OnClose() {
    if (mask) {
        mask->ClearData();
        mask.reset();
    }
    GetNode()->SetActive(false);
}

void BaseWindow::CloseWindow() {
    // The name the manager knows the window by; the class name only for a window it never made.
    WindowMgr::Instance().CloseWindow(windowName_.empty() ? TypeName() : windowName_);
}
