/*
 * Offers a sum of gold in a dialog and, once the shared dialog code calls for the reward, flies it
 * into the HUD's counter and adds the same stored sum to the balance.
 */
#include "hud/FlyRewardWindow.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "framework/WindowMgr.h"
#include "hud/GoldCounterView.h"
#include "player/CurrencyMgr.h"

CL_REGISTER_COMPONENT(FlyRewardWindow);

bool FlyRewardWindow::OpenWindow(int32_t _reward) {
    FlyRewardWindow* window = Instance();
    if (!window) {
        WindowMgr::Instance().OpenWindow("FlyRewardWindow");  // logs the missing window
        return false;
    }
    // Amount and texts are set before the window opens, so they already hold this offer when it
    // appears.
    window->reward = _reward;
    if (engine::Text* t = window->txtReward.Get()) {
        t->GetNode()->SetActive(true);
        t->text = std::to_string(_reward);
    }
    if (engine::Text* t = window->txtTitle.Get()) t->text = "Free Cash";
    WindowMgr::Instance().OpenWindow("FlyRewardWindow");
    return window->hasOpen;
}

void FlyRewardWindow::InitCtrl() {
    FlyRewardDialog::InitCtrl();
    engine::Node* root = GetNode();
    txtTitle = Util::GetChildControl<engine::Text>(root, "Root/BG/top/Text");
    txtReward = Util::GetChildControl<engine::Text>(root, "Root/BG/Sum/txtCount");
}

void FlyRewardWindow::Grant() {
    // The reward showers into the gold counter from the amount the window showed.
    const engine::Text* amount = txtReward.Get();
    const auto* rect = amount ? amount->GetNode()->GetComponent<engine::RectTransform>() : nullptr;
    // The shower books the gold as in flight before the balance grows, so the counter does not
    // jump ahead. Without a view or a label position the gold is still paid.
    if (GoldCounterView* view = GoldCounterView::Active(); view && rect)
        view->Shower(reward, rect->ScreenRect().Center());
    CurrencyMgr& currency = CurrencyMgr::Instance();
    currency.Gold(currency.Gold() + reward);
}
