#pragma once
#include <array>

#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/nav/NavAgent.h"
#include "player/StaffSlot.h"

class FarmerControl;

/// One farmer slot of the staff panel: the farmer's level (0 = not hired, 1 to 6), the price
/// of its next level and, once hired, the farmer itself. Levels raise the walking speed and the
/// most pods one hit may knock off.
class EmployFarmerControl : public StaffSlot {
public:
    static constexpr const char* FARMEREMPLOYMONEY = "FARMEREMPLOYMONEY";
    static constexpr const char* FARMEREMPLOYLV = "FARMEREMPLOYLV";
    /// Base price per level (x (slot + 1) x (world + 1)); the last is stored at the top level.
    static constexpr std::array<int, 7> LvMoney{100, 250, 350, 500, 700, 800, 0};
    static constexpr int LvMax = 6;
    /// Where a new farmer appears (worlds 0 and 1).
    static constexpr glm::vec3 StartPos{-18.0f, 0.0f, -20.0f};

    /// Full price at the loaded level.
    int moneyMax = 0;
    engine::Handle<engine::Node> Farmer;
    engine::Handle<FarmerControl> farmerControl;
    engine::Handle<engine::NavAgent> agent;
    /// Base walking speed: 3 + 0.5 x level.
    float nowSpeed = 3.5f;
    /// 1, or 2 while the speed boost is on.
    float SpeedRate = 1.0f;

    /// Loads slot `_bh` of the world played; a hired slot creates its farmer.
    explicit EmployFarmerControl(int _bh);
    /// Slot number (1-based); farmer bh works tree bh - 1.
    int bh() const { return Bh(); }

    int FarmerEmployLv() const { return Lv(); }
    /// Hires (1) or upgrades (2..6); a value not above the level, or above 6, is ignored.
    void FarmerEmployLv(int value);
    int FarmerEmployMoney() const { return Money(); }
    void FarmerEmployMoney(int value) { StoreMoney(value); }

    void SetLv(int value) override { FarmerEmployLv(value); }
    void UpSpeed() override;
    void ReSpeed() override;
    /// The camera visits the farmer, if there is one.
    void CameraMoveToOther();
    /// Creates the farmer at its start point under the garden's root.
    void GetOneFarmer();

private:
    void SetSpeed();
};
