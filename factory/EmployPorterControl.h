#pragma once
#include <array>

#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/nav/NavAgent.h"
#include "player/StaffSlot.h"

class PorterControl;

/// One porter slot of the staff panel: porter k carries line k's chocolate to the shelves of
/// kind k. Level 0 (not hired) to 5; levels raise the walking speed and the load.
class EmployPorterControl : public StaffSlot {
public:
    static constexpr const char* PORTEREMPLOYMONEY = "PORTEREMPLOYMONEY";
    static constexpr const char* PORTEREMPLOYLV = "PORTEREMPLOYLV";
    /// Base price per level (x (slot + 1) x (world + 1)); the last is stored at the top level.
    static constexpr std::array<int, 6> LvMoney{100, 300, 500, 750, 1000, 0};
    static constexpr int LvMax = 5;
    /// Where a new porter appears (worlds 0 and 1).
    static constexpr glm::vec3 StartPos{2.5f, 0.0f, -20.0f};

    int moneyMax = 0;
    engine::Handle<engine::Node> Porter;
    engine::Handle<PorterControl> porterControl;
    engine::Handle<engine::NavAgent> agent;
    /// The porter's node with its animation controller.
    engine::Handle<engine::Node> animator;
    /// Base walking speed: 4 + 0.5 x level.
    float nowSpeed = 4.5f;
    /// 1, or 2 while the speed boost is on.
    float SpeedRate = 1.0f;

    /// Loads slot `_bh` of the world played; a hired slot creates its porter.
    explicit EmployPorterControl(int _bh);
    int bh() const { return Bh(); }

    int PorterEmployLv() const { return Lv(); }
    /// Hires (1) or upgrades (2..5); a value not above the level, or above 5, is ignored.
    void PorterEmployLv(int value);
    int PorterEmployMoney() const { return Money(); }
    void PorterEmployMoney(int value) { StoreMoney(value); }

    void SetLv(int value) override { PorterEmployLv(value); }
    void UpSpeed() override;
    void ReSpeed() override;
    void CameraMoveToOther();
    /// Creates the porter (the name is the one the game has always used for it).
    void GetOneSeller();

private:
    void SetSpeed();
    /// The porter's load follows its level.
    void SetCapacity(int level);
};
