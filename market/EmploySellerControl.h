#pragma once
#include <array>

#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "player/StaffSlot.h"

class CounterUnLockTrigger;

/// One seller slot of the staff panel: seller k staffs counter k - 1 for good, so it serves
/// without the player, and raises the counter's serving speed with its level (0 to 3).
class EmploySellerControl : public StaffSlot {
public:
    static constexpr const char* SELLEREMPLOYMONEY = "SELLEREMPLOYMONEY";
    static constexpr const char* SELLEREMPLOYLV = "SELLEREMPLOYLV";
    /// Base price per level (x (slot + 1) x (world + 1)); the last is stored at the top level.
    static constexpr std::array<int, 4> LvMoney{1000, 1250, 1800, 0};
    static constexpr int LvMax = 3;

    int moneyMax = 0;
    engine::Handle<engine::Node> Seller;
    /// The open counter this seller staffs (linked by the counter when it starts).
    engine::Handle<CounterUnLockTrigger> counterUnLockTrigger;
    /// Speed factor of the level.
    float nowSpeed = 1.0f;
    /// 1, or 2 while the worker speed boost runs.
    float SpeedRate = 1.0f;

    /// Loads slot `_bh` of the world played; a hired slot places its seller.
    explicit EmploySellerControl(int _bh);
    int bh() const { return Bh(); }

    int SellerEmployLv() const { return Lv(); }
    /// Hires (1) or upgrades (2..3); a value not above the level, or above 3, is ignored.
    void SellerEmployLv(int value);
    int SellerEmployMoney() const { return Money(); }
    void SellerEmployMoney(int value) { StoreMoney(value); }

    void SetLv(int value) override { SellerEmployLv(value); }
    /// The counter starts: speed factor level x 0.4 + 1, applied.
    void InitSpeed();
    /// Counter `counter` has opened for this seller: links it (a checkable handle) and sets its speed.
    void LinkCounter(CounterUnLockTrigger& counter);
    /// Applies the speed to the linked counter (nothing until one is linked).
    void SetSpeed();
    void UpSpeed() override;
    void ReSpeed() override;
    /// Where seller `bh` stands in world `world`.
    static glm::vec3 SpotOf(int bh, int world);

private:
    void PlaceSeller();
};
