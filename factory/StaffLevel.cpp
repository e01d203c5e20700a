/*
 * Keeps a level and the price still owed for the next one, and mirrors both to the save and the
 * panel. Init loads the state and hands the pad a set of hooks; from then on the pad drives
 * everything: it lowers the price through Money(), asks for redraws, and calls Complete() when the
 * price is paid. Complete() goes through the Lv() setter, which saves the new level, loads the
 * next price and, at the top, shuts the pad down. The hooks capture this object, so it must stay
 * at the same address while the pad can call them.
 */
#include "factory/StaffLevel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/ui/Image.h"
#include "factory/FactoryUtil.h"
#include "framework/LocalSave.h"
#include "framework/ObjectPool.h"
#include "framework/SavedInt.h"
#include "player/AnimatorParams.h"
#include "player/LabelText.h"
#include "player/RecycleFx.h"
#include "player/UpGradeAniControl.h"

namespace {

// Gives null both for a node that is gone and for one without an Image, so callers need a single
// check.
engine::Image* ImageOf(const engine::Handle<engine::Node>& n) {
    engine::Node* node = n.Get();
    return node ? node->GetComponent<engine::Image>() : nullptr;
}

}  // namespace

std::string StaffLevel::SpeedText(int level) {
    return "Speed:\n" + std::to_string(100 + 20 * level) + "%";
}

void StaffLevel::Init(engine::Behaviour& owner, Options options, const std::string& method) {
    o_ = std::move(options);
    owner_ = engine::Handle<engine::Behaviour>(&owner);
    engine::Node* p = o_.panelParent ? o_.panelParent : owner.GetNode();
    UIRoot = FactoryUtil::Find(p, "UIRoot", o_.owner);
    moneyText = FactoryUtil::Find(p, "UIRoot/upgradeUI/bg/base/num", o_.owner);
    moneyImage = FactoryUtil::Find(p, "UIRoot/upgradeUI/bg/base/percent", o_.owner);
    LvText = FactoryUtil::Find(p, "UIRoot/upgradeUI/bg/level", o_.owner);
    speedText = FactoryUtil::Find(p, "UIRoot/upgradeUI/bg/speed", o_.owner);
    maxUI = FactoryUtil::Find(p, "UIRoot/upgradeUI/bg/Max", o_.owner);
    FactoryUtil::Show(UIRoot, false);
    FactoryUtil::Show(maxUI, false);

    // The level is loaded before the price because it selects the price's upper bound: with a
    // table of 500, 600, 1000, level 2 limits the owed amount to 0..1000.
    m_Lv = SavedInt(o_.owner, o_.lvKey).Range(0, TopLv).Load();
    moneyMax = o_.LvMoney[static_cast<size_t>(m_Lv)];
    m_Money = SavedInt(o_.owner, o_.moneyKey, o_.LvMoney[0]).Range(0, std::max(moneyMax, 0)).Load();
    speedRate = 1.0f + 0.2f * static_cast<float>(m_Lv);

    PayPad::Config c;
    c.kind = o_.kind;
    c.method = method;
    PayPad::Hooks h;
    h.getRemaining = [this] { return m_Money; };
    h.setRemaining = [this](int v) { Money(v); };
    h.coinTarget = o_.coinTarget;
    h.onComplete = [this] { Complete(); };
    h.onTicked = [this] { ReSetUI(); };
    h.onShow = [this](bool on) { ShowPanel(on); };
    pad.Bind(owner, c, h);

    if (m_Lv >= TopLv) ApplyTop();
    // A fresh panel shows its numbers at once; only later changes move.
    LabelText::Set(moneyText.Get(), std::to_string(m_Money));
    if (engine::Image* img = ImageOf(moneyImage))
        img->fillAmount =
            moneyMax > 0 ? static_cast<float>(moneyMax - m_Money) / static_cast<float>(moneyMax) : 1.0f;
    ReSetUI();
    if (o_.onLevel) o_.onLevel(m_Lv);
}

// Does not touch the panel; a redraw comes separately, from the pad's onTicked hook or from the
// level setter.
void StaffLevel::Money(int value) {
    m_Money = value;
    LocalSave::SetInt(o_.moneyKey, value);
}

void StaffLevel::ApplyTop() {
    pad.endLv = true;
    pad.Stop();
    pad.OnceMoney = 0;
    FactoryUtil::Show(maxUI, true);
    if (o_.hideAtTop) {
        FactoryUtil::Show(UIRoot, false);
        if (o_.padNode) o_.padNode->SetActive(false);
    }
}

void StaffLevel::Lv(int value) {
    // The top level is 4, so a completion there would ask for 5 and end here without saving or
    // showing anything.
    if (value > TopLv || value < 0) return;
    if (value == TopLv) ApplyTop();
    // Compared before m_Lv is overwritten. Setting the current level again is not a raise, so a
    // partly paid price survives it.
    const bool raised = value > m_Lv;
    m_Lv = value;
    LocalSave::SetInt(o_.lvKey, value);
    speedRate = 1.0f + 0.2f * static_cast<float>(value);
    if (raised) {
        AddFxLvTrue();
        moneyMax = o_.LvMoney[static_cast<size_t>(value)];
        Money(moneyMax);
    }
    ReSetUI();
    if (o_.onLevel) o_.onLevel(value);
}

void StaffLevel::Complete() {
    // Read before Lv() redraws the label, since the animation below needs the number that was on
    // show at payment.
    const int shown = LabelText::Number(moneyText.Get());
    Lv(m_Lv + 1);
    AnimatorParams::SetTrigger(AnimatorParams::Find(o_.aniNode), "Up");
    if (o_.kind != PayPadKind::LumpSumUpgrade || !o_.upgradeAni) return;
    engine::Node* ui = UIRoot.Get();
    engine::Node* first = ui ? ui->Child(0) : nullptr;
    // Reaching the top with hideAtTop set has already hidden the panel inside Lv(), so the last
    // purchase plays no price animation.
    if (!first || !ui->ActiveInHierarchy()) return;
    engine::Node* ani = ObjectPool::Instance().GetGO("Fx", "UpGradeAni", first, false);
    if (!ani) return;
    ani->SetLocalPosition(glm::vec3(0.0f, -19.3f, -2.3f));
    ani->SetLocalScale(glm::vec3(1.0f));
    if (auto* c = ani->GetComponent<UpGradeAniControl>()) c->OnStart(shown, moneyMax);
}

void StaffLevel::AddFxLvTrue() {
    // Falls back from the configured parent to the owner's node; with neither, no burst is shown.
    engine::Node* parent = o_.fxParent ? o_.fxParent : (owner_ ? owner_->GetNode() : nullptr);
    if (!parent) return;
    engine::Node* fx = ObjectPool::Instance().GetGO("Fx", o_.fxAsset, parent, false);
    if (!fx) return;
    // A pooled effect can still carry the transform of its last use, so position, rotation and
    // scale are all set again.
    fx->SetLocalPosition(o_.fxPosition);
    fx->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    fx->SetLocalScale(glm::vec3(o_.fxScale));
    if (auto* r = fx->GetComponent<RecycleFx>()) r->OnceDemo(FxSeconds);
}

void StaffLevel::ShowPanel(bool on) {
    // endLv is set once the top is reached; without this test, stepping on the pad would bring the
    // hidden panel back.
    if (on && o_.hideAtTop && pad.endLv) return;
    FactoryUtil::Show(UIRoot, on);
}

void StaffLevel::ReSetUI() {
    // The bar shows the share already paid: 200 owed of 500 gives (500 - 200) / 500 = 0.6. A price
    // of 0 counts as full, which also avoids dividing by zero.
    const float fill =
        moneyMax > 0
            ? std::clamp(static_cast<float>(moneyMax - m_Money) / static_cast<float>(moneyMax), 0.0f, 1.0f)
            : 1.0f;
    engine::Image* img = ImageOf(moneyImage);
    if (o_.tweenPanel) {
        LabelText::CountTo(moneyText.Get(), m_Money, PayPad::PanelSeconds);
        if (img) {
            engine::Handle<engine::Node> bar = moneyImage;
            // Both callbacks look the bar up through its handle on each call, because the node may
            // be destroyed while the tween is still running.
            engine::Tween::Float(
                [bar] {
                    engine::Image* i = ImageOf(bar);
                    return i ? i->fillAmount : 0.0f;
                },
                [bar](float v) {
                    if (engine::Image* i = ImageOf(bar)) i->fillAmount = v;
                },
                fill, PayPad::PanelSeconds)
                .SetEase(engine::Ease::Linear)
                .SetTarget(bar.Get());
        }
    } else {
        LabelText::Set(moneyText.Get(), std::to_string(m_Money));
        if (img) img->fillAmount = fill;
    }
    // The shift changes only the text: level 0 reads "lv 1" with shift 1 and "lv 0" with shift 0.
    // The marks below use the bare level.
    LabelText::Set(LvText.Get(), "lv " + std::to_string(m_Lv + o_.lvLabelShift));
    FactoryUtil::ShowOnly(lvSum, m_Lv);
    FactoryUtil::ShowOnly(lvSum2, m_Lv);
    LabelText::Set(speedText.Get(), o_.speedLabel ? o_.speedLabel(m_Lv) : SpeedText(m_Lv));
}
