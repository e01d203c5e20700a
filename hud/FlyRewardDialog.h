#pragma once
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "framework/BaseWindowWrapper.h"
#include "framework/Util.h"
#include "hud/BattleWindow.h"
#include "sdkbundle/AdManager.h"

/// What the two flying-reward windows share: the dialog body that pops open, a close button
/// that grants nothing, and a collect button that grants the window's reward after a rewarded
/// ad. However the window closes (its buttons, the empty area, a group close), the HUD's flying
/// reward resumes.
template <typename T>
class FlyRewardDialog : public BaseWindowWrapper<T> {
public:
    /// Rewarded-ad placement of both windows.
    static constexpr const char* Placement = "FlyObj";
    /// Seconds the body takes to pop open.
    static constexpr float PopSeconds = 0.3f;

    engine::Handle<engine::Node> bg;            ///< "Root/BG", scaled by the opening
    engine::Handle<engine::Button> btnClose;    ///< "Root/BG/closeBtn"
    engine::Handle<engine::Button> btnCollect;  ///< "Root/BG/Btn"

    void InitCtrl() override {
        engine::Node* root = this->GetNode();
        bg = Util::GetChildControl<engine::Node>(root, "Root/BG");
        btnClose = Util::GetChildControl<engine::Button>(root, "Root/BG/closeBtn");
        btnCollect = Util::GetChildControl<engine::Button>(root, "Root/BG/Btn");
    }
    void OnPreOpen() override {
        if (engine::Node* body = bg.Get()) body->SetLocalScale(glm::vec3(0.0f));
    }
    void OnOpen() override {
        // Unscaled like the window's own animations; tied to the body it scales.
        if (engine::Node* body = bg.Get()) engine::Tween::Scale(body, 1.0f, PopSeconds).SetUpdate(true);
    }
    void InitMsg() override {
        if (engine::Button* b = btnClose.Get())
            closeListener_ = b->onClick.AddListener([this] { OnCloseClick(); });
        if (engine::Button* b = btnCollect.Get())
            collectListener_ = b->onClick.AddListener([this] { OnCollectClick(); });
    }
    void ClearMsg() override {
        if (engine::Button* b = btnClose.Get()) b->onClick.RemoveListener(closeListener_);
        if (engine::Button* b = btnCollect.Get()) b->onClick.RemoveListener(collectListener_);
        closeListener_ = collectListener_ = 0;
    }
    /// Every way of closing passes here.
    void OnPreClose() override { ResumeFlyingReward(); }

    /// Close without reward.
    void OnCloseClick() {
        this->CloseWindow();
        ResumeFlyingReward();
    }
    /// With an ad ready, the reward for watching it; nothing otherwise. The reward is granted
    /// even if the window was closed some other way while the ad played: it was watched.
    void OnCollectClick() {
        if (!AdManager::IsRewardADReady()) return;
        engine::Handle<T> self(static_cast<T*>(this));
        AdManager::ShowRewardAD(
            Placement,
            [self] {
                if (T* window = self.Get()) {
                    window->Grant();
                    window->CloseWindow();
                }
                ResumeFlyingReward();
            },
            nullptr);
    }

    /// The window's reward.
    virtual void Grant() = 0;

protected:
    static void ResumeFlyingReward() {
        if (BattleWindow* hud = BattleWindow::Instance()) hud->isShow = false;
    }

private:
    int closeListener_ = 0;
    int collectListener_ = 0;
};
