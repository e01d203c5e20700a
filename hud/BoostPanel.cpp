/*
 * Runs two ad-rewarded boosts on the HUD: faster work for one kind of staff, and a stretch of
 * doubled income. OnUpdate drives both, raising a speed offer whenever its timer fills and running
 * down the double-income time. A pressed offer goes through its pop-up to a rewarded ad, whose
 * success callback starts a coroutine that applies the boost step by step to the controls read
 * from StaffPanel. The worker kind is an index shared by the offer buttons, icons, countdown nodes
 * and coroutines, so their orders must agree. InitCtrl has to run before InitMsg, which wires the
 * buttons it found.
 */
#include "hud/BoostPanel.h"

#include <algorithm>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "framework/CoDelegator.h"
#include "framework/Util.h"
#include "hud/HudShow.h"
#include "hud/StaffPanel.h"
#include "player/CurrencyMgr.h"
#include "sdkbundle/AdManager.h"

CL_REGISTER_COMPONENT(BoostPanel);

namespace {

using hud_show::SetShown;

// A dead or empty handle counts as not shown. Only the node's own active flag is read, so a hidden
// parent makes no difference here.
bool Shown(const engine::Handle<engine::Node>& n) {
    const engine::Node* node = n.Get();
    return node && node->ActiveSelf();
}

// A plain cast, so the numbering of StaffKind must match the kind index used here. Callers check
// the range of bh first.
StaffKind KindOf(int bh) {
    return static_cast<StaffKind>(bh);
}

}  // namespace

// Minutes are not padded and seconds are: 65 gives "1:05" and 125 gives "2:05". Negative input is
// clamped and gives "0:00".
std::string BoostPanel::MinSec(int seconds) {
    const int s = std::max(0, seconds);
    const int sec = s % 60;
    return std::to_string(s / 60) + (sec < 10 ? ":0" : ":") + std::to_string(sec);
}

std::string BoostPanel::OfferText(int bh) {
    static constexpr const char* kWorkers[Kinds] = {"Farmers", "Porters", "Sellers"};
    if (bh < 0 || bh >= Kinds) return "";
    // The countdown shows CountdownSteps - 1 seconds at its first step and runs a second more.
    return std::string(kWorkers[bh]) + " work twice as fast\nfor " + MinSec(CountdownSteps - 1);
}

void BoostPanel::InitCtrl(engine::Node* root, StaffPanel* staff) {
    staff_ = staff;
    SpeedBtn = Util::GetChildControl<engine::Node>(root, "SpeedBtn");
    SpeedUI = Util::GetChildControl<engine::Node>(root, "SpeedUI");
    SpeedPeople = Util::GetChildControl<engine::Node>(root, "SpeedUI/outline/icon/people");
    SpeedUIClose = Util::GetChildControl<engine::Button>(root, "SpeedUI/outline/closeBtn");
    SpeedInfo = Util::GetChildControl<engine::Text>(root, "SpeedUI/outline/info");
    btnSpeedGet = Util::GetChildControl<engine::Button>(root, "SpeedUI/outline/Btn");
    IncomeBtn = Util::GetChildControl<engine::Button>(root, "IncomeBtn");
    DoubleUI = Util::GetChildControl<engine::Node>(root, "DoubleUI");
    DoubleClose = Util::GetChildControl<engine::Button>(root, "DoubleUI/outline/closeBtn");
    DoubleCollect = Util::GetChildControl<engine::Button>(root, "DoubleUI/outline/Btn");
    DoubleTime = Util::GetChildControl<engine::Text>(root, "DoubleUI/outline/Base/percentBG/time");
    DoubleImg = Util::GetChildControl<engine::Image>(root, "DoubleUI/outline/Base/percentBG/percentBG");
    DoubleInfo = Util::GetChildControl<engine::Text>(root, "DoubleUI/outline/info");
    hud_show::SetText(DoubleInfo, "Each ad adds " + MinSec(static_cast<int>(DoubleTimeOnce)) +
                                      " of double income,\nup to " + MinSec(static_cast<int>(DoubleTimeMax)));

    // The lists are cleared before filling, so a repeated call does not append duplicates. Child
    // order decides the kind an icon stands for.
    peopleIcon.clear();
    if (engine::Node* people = SpeedPeople.Get())
        for (const auto& c : people->Children()) peopleIcon.emplace_back(c.get());
    btnSpeed.clear();
    btnIsActive.clear();
    SpeedTime.clear();
    Speedtxt.clear();
    if (engine::Node* holder = SpeedBtn.Get())
        for (const auto& c : holder->Children()) {
            const std::string& name = c->Name();
            // Children are sorted by name fragment, and their order within each group becomes the
            // kind index: the first "option" child offers Farmers, the second Porters. Reordering
            // them in the layout would attach offers to the wrong workers.
            if (name.find("option") != std::string::npos) {
                btnSpeed.emplace_back(c->GetComponent<engine::Button>());
                // Grows in step with btnSpeed, because the rest of the class indexes both with one
                // bounds check.
                btnIsActive.push_back(false);
                SetShown(btnSpeed.back(), false);
            } else if (name.find("Time") != std::string::npos) {
                SpeedTime.emplace_back(c.get());
                Speedtxt.push_back(Util::GetChildControl<engine::Text>(c.get(), "0/BG/Text"));
            }
        }
    if (btnSpeed.size() < Kinds || SpeedTime.size() < Kinds)
        engine::Log::Warningf("BoostPanel: {} offers and {} countdowns for {} kinds of worker",
                              btnSpeed.size(), SpeedTime.size(), Kinds);
    // The double-income button is always there.
    SetShown(IncomeBtn, true);
    DoubleSetUI();
}

// Adds one listener per offer button found by InitCtrl, each capturing its own index as the kind.
void BoostPanel::InitMsg() {
    // The buttons live inside the HUD, which is never destroyed before them: wired once.
    if (wired_) return;
    wired_ = true;
    for (size_t i = 0; i < btnSpeed.size(); ++i)
        if (engine::Button* b = btnSpeed[i].Get())
            b->onClick.AddListener([this, i] { OnOffer(static_cast<int>(i)); });
    if (engine::Button* b = SpeedUIClose.Get()) b->onClick.AddListener([this] { OnSpeedUIClose(); });
    if (engine::Button* b = btnSpeedGet.Get()) b->onClick.AddListener([this] { OnSpeedGet(); });
    if (engine::Button* b = IncomeBtn.Get()) b->onClick.AddListener([this] { SetShown(DoubleUI, true); });
    if (engine::Button* b = DoubleClose.Get()) b->onClick.AddListener([this] { SetShown(DoubleUI, false); });
    if (engine::Button* b = DoubleCollect.Get())
        b->onClick.AddListener([this] {
            if (doubleAdPending_ || !AdManager::IsRewardADReady()) return;
            // Blocks a second press while an ad is under way. Both callbacks have to clear it, or
            // the button would ignore every later press.
            doubleAdPending_ = true;
            // The ad may outlast this panel, so the callbacks hold a handle and do nothing once it
            // no longer resolves.
            engine::Handle<BoostPanel> self(this);
            AdManager::ShowRewardAD(
                "DoubleIncome",
                [self] {
                    if (BoostPanel* p = self.Get()) {
                        p->doubleAdPending_ = false;
                        p->SuccessADDouble();
                    }
                },
                [self] {
                    if (BoostPanel* p = self.Get()) p->doubleAdPending_ = false;
                });
        });
}

void BoostPanel::OnUpdate(float dt) {
    if (SpeedTimeShow < SpeedTimeMax) {
        SpeedTimeShow += dt;
    } else {
        // The timer restarts even when no kind qualified, so the next attempt comes after another
        // full SpeedTimeMax.
        ShowOneSpeed();
        SpeedTimeShow = 0.0f;
    }
    CurrencyMgr& currency = CurrencyMgr::Instance();
    if (DoubleTimenow > 0.0f) {
        DoubleTimenow -= dt;
        // Called on every frame with time left, and DoubleMoneyEnd on every frame without, so both
        // have to tolerate repeated calls.
        currency.DoubleMoney();
    } else {
        DoubleTimenow = 0.0f;
        currency.DoubleMoneyEnd();
    }
    DoubleSetUI();
}

// A control of level 1 or more counts as a hired worker; null entries are skipped.
bool BoostPanel::AnyHired(int bh) const {
    StaffPanel* staff = staff_.Get();
    if (!staff || bh < 0 || bh >= Kinds) return false;
    for (const auto& c : staff->Page(KindOf(bh)).controls)
        if (c && c->Lv() >= 1) return true;
    return false;
}

// The countdown repeats this at each step on workers already boosted, so UpSpeed and ReSpeed must
// give the same result when called again rather than accumulate.
void BoostPanel::SetRate(int bh, bool boosted) {
    StaffPanel* staff = staff_.Get();
    if (!staff || bh < 0 || bh >= Kinds) return;
    for (const auto& c : staff->Page(KindOf(bh)).controls) {
        if (!c) continue;
        if (boosted)
            c->UpSpeed();
        else
            c->ReSpeed();
    }
}

// Either a running coroutine or a visible countdown node counts. The coroutine check matters when
// nobody is hired, since the node is then hidden while the countdown goes on. A negative bh
// becomes a huge index and fails both bounds checks.
bool BoostPanel::Boosting(int bh) const {
    const size_t i = static_cast<size_t>(bh);
    return (i < COCountDown.size() && COCountDown[i].IsRunning()) ||
           (i < SpeedTime.size() && Shown(SpeedTime[i]));
}

// Shows at most one new offer per call, the lowest kind that has a hired worker and is neither
// offered nor boosted already. If Farmers are boosting and Porters are hired, Porters get the
// offer.
void BoostPanel::ShowOneSpeed() {
    for (int i = 0; i < Kinds && static_cast<size_t>(i) < btnSpeed.size(); ++i) {
        const size_t k = static_cast<size_t>(i);
        if (btnIsActive[k] || Boosting(i) || !AnyHired(i)) continue;
        SetShown(btnSpeed[k], true);
        btnIsActive[k] = true;
        return;
    }
}

// Remembers the kind in nowSpeedbh, which the pop-up's close and get buttons read later.
void BoostPanel::OnOffer(int i) {
    for (const auto& icon : peopleIcon) SetShown(icon, false);
    nowSpeedbh = i;
    if (static_cast<size_t>(i) < peopleIcon.size()) SetShown(peopleIcon[static_cast<size_t>(i)], true);
    hud_show::SetText(SpeedInfo, OfferText(i));
    SetShown(SpeedUI, true);
}

// Closing the pop-up also withdraws its offer and restarts the wait for the next one.
void BoostPanel::OnSpeedUIClose() {
    SetShown(SpeedUI, false);
    const size_t k = static_cast<size_t>(nowSpeedbh);
    if (k < btnSpeed.size()) {
        SetShown(btnSpeed[k], false);
        btnIsActive[k] = false;
    }
    SpeedTimeShow = 0.0f;
}

void BoostPanel::OnSpeedGet() {
    btnSpeedOnClick(nowSpeedbh);
    const size_t k = static_cast<size_t>(nowSpeedbh);
    if (k < btnSpeed.size()) {
        SetShown(btnSpeed[k], false);
        btnIsActive[k] = false;
    }
    // The wait for the next offer starts again from this press, not from the end of the ad.
    SpeedTimeShow = 0.0f;
}

// The kind is passed by value into the success callback, so a later change of nowSpeedbh cannot
// redirect the reward.
void BoostPanel::btnSpeedOnClick(int tempbh) {
    // A second press while the ad is on screen, or a kind already boosted, gets nothing more.
    if (speedAdPending_ || tempbh < 0 || tempbh >= Kinds || Boosting(tempbh)) return;
    if (!AdManager::IsRewardADReady()) return;
    speedAdPending_ = true;
    engine::Handle<BoostPanel> self(this);
    AdManager::ShowRewardAD(
        "HirePromotion",
        [self, tempbh] {
            if (BoostPanel* p = self.Get()) {
                p->speedAdPending_ = false;
                p->SuccessAD(tempbh);
            }
        },
        [self] {
            if (BoostPanel* p = self.Get()) p->speedAdPending_ = false;
        });
}

void BoostPanel::SuccessAD(int bh) {
    // Farmers are boosted by the countdown's first step, porters and sellers at once as well.
    if (bh == 1 || bh == 2) SetRate(bh, true);
    StartCoutDown(bh);
    SetShown(SpeedUI, false);
}

void BoostPanel::StartCoutDown(int bh) {
    if (bh < 0 || bh >= Kinds) return;
    const size_t k = static_cast<size_t>(bh);
    if (COCountDown[k].IsRunning()) return;  // one countdown per kind: boosts never stack
    engine::Handle<BoostPanel> self(this);
    // Steps count up from 0 while the label counts down: step 0 shows CountdownSteps - 1 and the
    // last step shows 0. CountdownEnd then removes the boost.
    COCountDown[k] = CoDelegator::Coroutine(engine::Routine()
                                                .Repeat(CountdownSteps, 1.0f,
                                                        [self, bh](int i) {
                                                            if (BoostPanel* p = self.Get())
                                                                p->CountdownStep(bh, CountdownSteps - 1 - i);
                                                        })
                                                .Do([self, bh] {
                                                    if (BoostPanel* p = self.Get()) p->CountdownEnd(bh);
                                                })
                                                .SetName("Countdown"));
}

void BoostPanel::CountdownStep(int bh, int t) {
    const size_t k = static_cast<size_t>(bh);
    // The controls are read afresh every step: workers hired meanwhile (or the next world's)
    // are boosted from the next step on.
    if (AnyHired(bh)) {
        if (k < SpeedTime.size()) SetShown(SpeedTime[k], true);
        SetRate(bh, true);
        if (k < Speedtxt.size())
            if (engine::Text* label = Speedtxt[k].Get()) label->text = MinSec(t);
    } else {
        if (k < SpeedTime.size()) SetShown(SpeedTime[k], false);
        // With nobody hired the boost is taken off and the label hidden, but the countdown keeps
        // using up its time.
        SetRate(bh, false);
    }
}

void BoostPanel::CountdownEnd(int bh) {
    SetRate(bh, false);
    const size_t k = static_cast<size_t>(bh);
    if (k < SpeedTime.size()) SetShown(SpeedTime[k], false);
}

void BoostPanel::SuccessADDouble() {
    // Rewards add up to a ceiling: time beyond DoubleTimeMax is lost, so an ad watched with a full
    // bar gains nothing.
    DoubleTimenow = std::min(DoubleTimenow + DoubleTimeOnce, DoubleTimeMax);
}

void BoostPanel::DoubleSetUI() {
    const int s = static_cast<int>(DoubleTimenow);
    if (engine::Text* label = DoubleTime.Get()) {
        // This runs every frame, so the string is rebuilt only when the whole second changes. The
        // empty check makes the first call build it even if the stored second already matches.
        if (s != doubleShownSeconds_ || doubleShownText_.empty()) {
            doubleShownText_ = MinSec(s);
            doubleShownSeconds_ = s;
        }
        if (label->text != doubleShownText_) label->text = doubleShownText_;
    }
    // The bar uses the unrounded time, so it moves smoothly between the label's whole seconds.
    if (engine::Image* bar = DoubleImg.Get()) bar->fillAmount = DoubleTimenow / DoubleTimeMax;
}

// Clearing the flags along with the buttons lets ShowOneSpeed offer the same kinds again. Running
// countdowns are not stopped here.
void BoostPanel::ClearButton() {
    for (size_t i = 0; i < btnSpeed.size(); ++i) {
        SetShown(btnSpeed[i], false);
        btnIsActive[i] = false;
    }
}
