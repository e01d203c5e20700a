#include "hud/PlayerUpgradePanel.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "framework/EventMgr.h"
#include "framework/LevelMgr.h"
#include "framework/Util.h"
#include "hud/BattleWindow.h"
#include "hud/HudShow.h"
#include "player/Celebration.h"
#include "player/CurrencyMgr.h"
#include "player/PlayerMgr.h"
#include "sdkbundle/AdManager.h"

CL_REGISTER_COMPONENT(PlayerUpgradePanel);

namespace {

using hud_show::SetShown;
using hud_show::SetText;

/// One upgrade track as the page sees it: PlayerMgr's level, maximum and next price.
struct Track {
    int (PlayerMgr::*level)() const;
    void (PlayerMgr::*setLevel)(int);
    int (PlayerMgr::*price)() const;
    int max;
    const char* eventStem;  ///< analytics event, + world number
    const char* property;   ///< analytics property: the new level
};

constexpr Track kPower{&PlayerMgr::PowerLv,   &PlayerMgr::PowerLv, &PlayerMgr::PowerMoney,
                       PlayerMgr::PowerLvMax, "UpGradePower",      "PlayerPower"};
constexpr Track kSpeed{&PlayerMgr::SpeedLv,   &PlayerMgr::SpeedLv, &PlayerMgr::SpeedMoney,
                       PlayerMgr::SpeedLvMax, "UpGradeSpeed",      "PlayerSpeed"};

/// Paid upgrade of `track`: the tip when gold is short, else pay, level up and report. Returns
/// whether the player is now short of the next price (the page then offers the ad).
enum class Paid { NoGold, Bought, BoughtAndShort };
Paid BuyWithGold(const Track& track) {
    PlayerMgr& player = PlayerMgr::Instance();
    CurrencyMgr& currency = CurrencyMgr::Instance();
    const int price = (player.*track.price)();
    if (currency.Gold() < price) return Paid::NoGold;
    currency.Gold(currency.Gold() - price);
    (player.*track.setLevel)((player.*track.level)() + 1);
    Celebration::PlayerUpgrade();
    EventMgr::Instance().SetEvent(track.eventStem + std::to_string(LevelMgr::Instance().level()),
                                  {{track.property, (player.*track.level)()}});
    return currency.Gold() < (player.*track.price)() ? Paid::BoughtAndShort : Paid::Bought;
}

}  // namespace

void PlayerUpgradePanel::InitCtrl(BattleWindow* host) {
    host_ = host;
    const engine::Node* page = GetNode();
    PlayerPower = Util::GetChildControl<engine::Button>(page, "inforBarBG/bar/Btn/UpgradeBtn");
    PlayerPowerMax = Util::GetChildControl<engine::Node>(page, "inforBarBG/bar/Btn/LevelMax");
    PlayerPowerAD = Util::GetChildControl<engine::Button>(page, "inforBarBG/bar/Btn/AD_Btn");
    PlayerPowerLvTxt = Util::GetChildControl<engine::Text>(page, "inforBarBG/bar/Btn/UpgradeBtn/lv");
    PlayerPowerEm = Util::GetChildControl<engine::Text>(page, "inforBarBG/bar/efficiency");
    PlayerPowerMoneyTxt = Util::GetChildControl<engine::Text>(page, "inforBarBG/bar/Btn/UpgradeBtn/num");
    PlayerSpeed = Util::GetChildControl<engine::Button>(page, "inforBarBG1/bar/Btn/UpgradeBtn");
    PlayerSpeedMax = Util::GetChildControl<engine::Node>(page, "inforBarBG1/bar/Btn/LevelMax");
    PlayerSpeedAD = Util::GetChildControl<engine::Button>(page, "inforBarBG1/bar/Btn/AD_Btn");
    PlayerSpeedLvTxt = Util::GetChildControl<engine::Text>(page, "inforBarBG1/bar/Btn/UpgradeBtn/lv");
    PlayerSpeedEm = Util::GetChildControl<engine::Text>(page, "inforBarBG1/bar/efficiency");
    PlayerSpeedMoneyTxt = Util::GetChildControl<engine::Text>(page, "inforBarBG1/bar/Btn/UpgradeBtn/num");
    powerTag_ = PriceTag(PlayerPower, PlayerPowerMoneyTxt);
    speedTag_ = PriceTag(PlayerSpeed, PlayerSpeedMoneyTxt);
}

void PlayerUpgradePanel::ShowAffordable() {
    const PlayerMgr& player = PlayerMgr::Instance();
    const int gold = CurrencyMgr::Instance().Gold();
    powerTag_.Show(gold, player.PowerMoney());
    speedTag_.Show(gold, player.SpeedMoney());
}

void PlayerUpgradePanel::InitMsg() {
    // The buttons live below this page and are wired once: the page never outlives them.
    if (wired_) return;
    wired_ = true;
    if (engine::Button* b = PlayerPower.Get()) b->onClick.AddListener([this] { OnPowerClick(); });
    if (engine::Button* b = PlayerPowerAD.Get()) b->onClick.AddListener([this] { OnPowerADClick(); });
    if (engine::Button* b = PlayerSpeed.Get()) b->onClick.AddListener([this] { OnSpeedClick(); });
    if (engine::Button* b = PlayerSpeedAD.Get()) b->onClick.AddListener([this] { OnSpeedADClick(); });
}

void PlayerUpgradePanel::ReSetPlayerUI() {
    const PlayerMgr& player = PlayerMgr::Instance();
    // The shown level is one above the stored one: a new player is at "LEVEL 1".
    const int power = player.PowerLv();
    const bool powerOpen = power < PlayerMgr::PowerLvMax;
    SetShown(PlayerPower, powerOpen);
    SetShown(PlayerPowerMax, !powerOpen);
    SetShown(PlayerPowerAD, false);
    SetText(PlayerPowerEm, "Capacity:\n" + std::to_string(power + 5));
    SetText(PlayerPowerLvTxt, "LEVEL " + std::to_string(power + 1));
    SetText(PlayerPowerMoneyTxt, std::to_string(player.PowerMoney()));

    const int speed = player.SpeedLv();
    const bool speedOpen = speed < PlayerMgr::SpeedLvMax;
    SetShown(PlayerSpeed, speedOpen);
    SetShown(PlayerSpeedMax, !speedOpen);
    SetShown(PlayerSpeedAD, false);
    SetText(PlayerSpeedEm, "Speed:\n" + std::to_string(speed * 10 + 100) + "%");
    SetText(PlayerSpeedLvTxt, "LEVEL " + std::to_string(speed + 1));
    SetText(PlayerSpeedMoneyTxt, std::to_string(player.SpeedMoney()));
    ShowAffordable();
}

namespace {

/// The paid press of one bar: tip on short gold, otherwise refresh and maybe offer the ad.
void PaidPress(PlayerUpgradePanel& page, const engine::Handle<BattleWindow>& host, const Track& track,
               const engine::Handle<engine::Button>& adButton) {
    const Paid paid = BuyWithGold(track);
    if (paid == Paid::NoGold) {
        if (BattleWindow* hud = host.Get()) hud->TipAc(BattleWindow::TipNoGold);
        return;
    }
    page.ReSetPlayerUI();
    if (paid == Paid::BoughtAndShort) SetShown(adButton, true);
}

/// The ad press of one bar: with an ad ready, the next level for watching it. The page may be
/// gone when the ad ends; the level is PlayerMgr's and is granted all the same.
void AdPress(PlayerUpgradePanel& page, const char* placement, const Track& track,
             engine::Handle<engine::Button> PlayerUpgradePanel::*adButton) {
    if (!AdManager::IsRewardADReady()) return;
    engine::Handle<PlayerUpgradePanel> self(&page);
    AdManager::ShowRewardAD(
        placement,
        [self, track, adButton] {
            PlayerMgr& player = PlayerMgr::Instance();
            (player.*track.setLevel)((player.*track.level)() + 1);
            Celebration::PlayerUpgrade();
            if (PlayerUpgradePanel* p = self.Get()) {
                SetShown(p->*adButton, false);
                p->ReSetPlayerUI();
            }
        },
        nullptr);
}

}  // namespace

void PlayerUpgradePanel::OnPowerClick() {
    PaidPress(*this, host_, kPower, PlayerPowerAD);
}

void PlayerUpgradePanel::OnPowerADClick() {
    AdPress(*this, PowerPlacement, kPower, &PlayerUpgradePanel::PlayerPowerAD);
}

void PlayerUpgradePanel::OnSpeedClick() {
    PaidPress(*this, host_, kSpeed, PlayerSpeedAD);
}

void PlayerUpgradePanel::OnSpeedADClick() {
    AdPress(*this, SpeedPlacement, kSpeed, &PlayerUpgradePanel::PlayerSpeedAD);
}
