#pragma once
#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "player/PayPad.h"

/// A level 0..4 bought on an upgrade pad: the owed price and level saved under their keys,
/// the upgrade panel ("UIRoot/upgradeUI/bg/...") and its level marks, the level-up effect
/// and, for lump-sum pads, the price-paid animation. Shared by every machine's staff level
/// and by the line output table's capacity level.
class StaffLevel {
public:
    static constexpr int TopLv = 4;
    static constexpr float FxSeconds = 2.0f;

    struct Options {
        /// Owner name for logs.
        std::string owner;
        PayPadKind kind = PayPadKind::LumpSumUpgrade;
        /// Price of going from level L to L + 1 at entry L (entries 4 and 5 are never charged).
        std::array<int, 6> LvMoney{};
        std::string moneyKey;
        std::string lvKey;
        /// Node the panel paths ("UIRoot/...") are found under.
        engine::Node* panelParent = nullptr;
        /// The level label shows "lv " + (level + lvLabelShift).
        int lvLabelShift = 1;
        /// The panel's price and fill move over a second (lump sum) instead of at once.
        bool tweenPanel = true;
        /// At the top level the panel and the pad are hidden (else only "Max" shows).
        bool hideAtTop = true;
        /// The pad node hidden at the top level (may be null).
        engine::Node* padNode = nullptr;
        /// Level-up burst: asset of folder "Fx", its parent, local position and scale.
        std::string fxAsset = "levelUp";
        engine::Node* fxParent = nullptr;
        glm::vec3 fxPosition{0.0f};
        float fxScale = 1.0f;
        /// Lump-sum pads play "Fx"/"UpGradeAni" on the panel when a level is bought.
        bool upgradeAni = true;
        /// Node whose animation controller gets trigger "Up" on completion (may be null).
        engine::Node* aniNode = nullptr;
        /// Where the coins fly (default: the owner's node).
        std::function<glm::vec3()> coinTarget;
        /// The third panel label ("speed"); default "Speed:\n" + (100 + 20 x level) + "%".
        std::function<std::string(int level)> speedLabel;
        /// Runs after the level changed (effects on production, models).
        std::function<void(int level)> onLevel;
    };

    /// Panel nodes.
    engine::Handle<engine::Node> UIRoot, moneyText, moneyImage, LvText, speedText, maxUI;
    /// Level marks: entry L of each list is shown at level L.
    std::vector<engine::Handle<engine::Node>> lvSum, lvSum2;
    /// Full price of the next level.
    int moneyMax = 0;
    /// Shown speed factor 1 + 0.2 x level.
    float speedRate = 1.0f;
    PayPad pad;

    /// Finds the panel, loads level and owed price (clamped, logged), binds the pad's tick
    /// routine `method` on `owner` and draws the panel (hidden).
    void Init(engine::Behaviour& owner, Options options, const std::string& method = "DecreaseGold");
    int Lv() const { return m_Lv; }
    /// The level setter: one step up at a time; saves, shows the effect, loads the next price.
    void Lv(int value);
    int Money() const { return m_Money; }
    /// Stores and saves the owed price.
    void Money(int value);
    /// Redraws the panel.
    void ReSetUI();
    /// The player stepped on (`on`) or off the pad: shows or hides the panel.
    void ShowPanel(bool on);
    /// Shows the level-up burst.
    void AddFxLvTrue();
    /// Default third label: "Speed:\n" + (100 + 20 x level) + "%" (integers only).
    static std::string SpeedText(int level);

private:
    void Complete();
    void ApplyTop();
    Options o_;
    engine::Handle<engine::Behaviour> owner_;
    int m_Lv = 0;
    int m_Money = 0;
};
