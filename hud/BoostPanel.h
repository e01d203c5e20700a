#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class StaffPanel;

/// The HUD's boosts for rewarded ads: every 15 s an offer to double one kind of worker's speed
/// for 121 s (farmers, porters, sellers: a kind with a hired worker and no boost running), with
/// a countdown per kind; and the double-income panel, where each ad adds 120 s of doubled
/// income up to 30 minutes. Lives on the HUD's root node; the HUD calls its steps.
class BoostPanel : public engine::Behaviour {
public:
    /// Worker kinds, the index of every per-kind list.
    static constexpr int Kinds = 3;
    /// Steps of a speed countdown: 120, 119, ..., 0, one a second.
    static constexpr int CountdownSteps = 121;
    /// Seconds of double income one ad adds.
    static constexpr float DoubleTimeOnce = 120.0f;

    engine::Handle<engine::Node> SpeedBtn;
    std::vector<engine::Handle<engine::Button>> btnSpeed;  ///< offers: 0 farmers, 1 porters, 2 sellers
    std::vector<bool> btnIsActive;
    std::vector<engine::Handle<engine::Node>> SpeedTime;  ///< countdown panel per kind
    std::vector<engine::Handle<engine::Text>> Speedtxt;   ///< countdown label per kind
    engine::Handle<engine::Node> SpeedUI;                 ///< the offer dialog
    engine::Handle<engine::Node> SpeedPeople;
    std::vector<engine::Handle<engine::Node>> peopleIcon;
    engine::Handle<engine::Button> SpeedUIClose;
    /// The dialog's sentence naming the workers and how long the boost lasts ("SpeedUI/outline/info").
    engine::Handle<engine::Text> SpeedInfo;
    int32_t nowSpeedbh = 0;
    engine::Handle<engine::Button> btnSpeedGet;
    engine::Handle<engine::Button> IncomeBtn;
    engine::Handle<engine::Node> DoubleUI;
    engine::Handle<engine::Button> DoubleClose;
    engine::Handle<engine::Button> DoubleCollect;
    engine::Handle<engine::Text> DoubleTime;
    engine::Handle<engine::Image> DoubleImg;
    /// What one ad of the panel gives ("DoubleUI/outline/info").
    engine::Handle<engine::Text> DoubleInfo;
    /// The running countdown per kind (one per kind: boosts never stack).
    std::array<engine::RoutineHandle, Kinds> COCountDown;
    float DoubleTimeMax = 1800.0f;
    float DoubleTimenow = 0.0f;
    float SpeedTimeShow = 0.0f;
    float SpeedTimeMax = 15.0f;

    /// Finds the controls below the HUD's root `root`; `staff` holds the worker controls.
    void InitCtrl(engine::Node* root, StaffPanel* staff);
    /// Wires the buttons once.
    void InitMsg();
    /// Per frame: the offer timer, then the double-income timer and its panel.
    void OnUpdate(float dt);
    /// Withdraws every offer (a world is torn down); countdowns go on.
    void ClearButton();
    /// "m:ss" of whole seconds (0 and below read "0:00"): every countdown of the HUD reads so.
    static std::string MinSec(int seconds);
    /// What the dialog says of kind `bh`'s boost, e.g. "Porters work twice as fast" and, on a
    /// second line, "for 2:00".
    static std::string OfferText(int bh);

    /// Next frame checks for an offer at once.
    void ShowSpeedEmployerObj() { SpeedTimeShow = SpeedTimeMax; }

    /// Puts up at most one offer: the first kind with a hired worker, no offer up and no boost.
    void ShowOneSpeed();
    void btnSpeedOnClick(int tempbh);
    /// A boost ad of kind `bh` completed: porters and sellers are boosted at once, then the
    /// countdown starts (its first step boosts farmers) and the dialog closes.
    void SuccessAD(int bh);
    void SuccessAD0() { SuccessAD(0); }
    void SuccessAD1() { SuccessAD(1); }
    void SuccessAD2() { SuccessAD(2); }
    /// Starts kind `bh`'s countdown unless one runs already.
    void StartCoutDown(int bh);
    void SuccessADDouble();
    void DoubleSetUI();
    /// Whether kind `bh`'s boost runs.
    bool Boosting(int bh) const;

    void OnOffer(int i);
    void OnSpeedUIClose();
    void OnSpeedGet();

private:
    /// One step of a countdown with `t` seconds left.
    void CountdownStep(int bh, int t);
    void CountdownEnd(int bh);
    /// At least one worker control of kind `bh` is hired.
    bool AnyHired(int bh) const;
    void SetRate(int bh, bool boosted);

    engine::Handle<StaffPanel> staff_;
    bool speedAdPending_ = false;
    bool doubleAdPending_ = false;
    bool wired_ = false;
    /// The double-income label's text for `doubleShownSeconds_`, made once a second rather
    /// than every frame.
    int doubleShownSeconds_ = -1;
    std::string doubleShownText_;
};
