#pragma once
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "market/CrowdPlaces.h"
#include "market/DisplayGoodsCondition.h"
#include "player/PayPad.h"

class DisplayGoodsRoot;

/// One display shelf: its condition (hidden, unlock pad, open), its display level with one
/// model and goods area per level, its two upgrade pads and the upgrade panel.
class DisplayGoodsControl : public engine::Behaviour {
public:
    /// Panel counting time, seconds.
    static constexpr float PanelSeconds = PayPad::PanelSeconds;

    /// Kind 1..5 (set by the layout).
    int bh = 0;
    /// Shelf number within its kind (asset field "num").
    int num = 0;
    DisplayGoodsCondition displayGoodsCondition = DisplayGoodsCondition::None;
    DisplayLv displayLv = DisplayLv::small;
    /// Goods areas of the three levels, in order.
    std::vector<engine::Handle<DisplayGoodsRoot>> displayGoodsRoots;
    engine::Handle<DisplayGoodsRoot> nowdisplayGoodsRoot;
    /// Models of the three levels, in order.
    std::vector<engine::Handle<engine::Node>> ChocolateModels;
    /// Full price of the current upgrade (0 when there is none).
    int moneyMax = 0;
    engine::Handle<engine::Node> ChocolateRoot, Model, Sign, StandSign, CustomerPos, PlayerPos, UIRoot,
        moneyText, moneyImage, LvText, speedText, triggerProxy1, triggerProxy2;
    /// Where the customers who come to this shelf wait (optional child "WaitPos": the first row of
    /// the waiting block, which grows away from the shelf; without it the block starts
    /// `WaitSetBack` behind the customers' spot).
    engine::Handle<engine::Node> WaitPos;
    static constexpr float WaitSetBack = 2.6f;

    DisplayGoodsControl();
    /// Asset field "num".
    void Load(const nlohmann::json& params);
    void Awake() override;
    void Start() override;
    /// Finds the parts and hooks the pads (once; safe before the shelf is first shown).
    void Collect();
    /// The small level's goods area ("LvChocolate/chocolateRoot_lv1"), or null.
    DisplayGoodsRoot* FirstRoot() const;
    /// Recomputes the display level from the progress and redraws the shelf.
    void SetView();
    /// Redraws the upgrade panel.
    void ReSetUI();
    /// The goods area of `displayLv`.
    DisplayGoodsRoot* GetDisplayGoodsRoot() const;
    /// The places of the customers at this shelf, laid out where the shelf stands now.
    CrowdPlaces& Places();
    /// Paying tick of the small -> middle pad.
    void DecreaseMoney();
    /// Paying tick of the middle -> big pad.
    void DecreaseMoney2();
    void OnTriggerEnterLv1(engine::Node& other);
    void OnTriggerExitLv1(engine::Node& other);
    void OnTriggerEnterLv2(engine::Node& other);
    void OnTriggerExitLv2(engine::Node& other);

private:
    int KindIndex() const { return bh - 1; }
    bool KindOk() const;
    int Money() const;
    void SetMoney(int value);
    void BindPad(PayPad& pad, const char* method, DisplayLv level);
    void PanelShown(bool shown);
    void Upgrade(bool toBig);
    void HookPad(engine::Node* pad, bool second);

    bool collected_ = false;
    CrowdPlaces places_;
    /// The small -> middle and middle -> big pads.
    PayPad padLv1_, padLv2_;
    /// The shelf's hold on its two pads' contacts.
    std::vector<engine::Connection> proxyLinks_;
};
