#pragma once
#include <glm/glm.hpp>

#include <string>

#include "engine/core/Signal.h"
#include "framework/Singleton.h"

/// The gold balance of the current world and the income multiplier. Every write of the
/// balance is saved at once and announced with `GoldChange` [change, new balance].
class CurrencyMgr : public Singleton<CurrencyMgr> {
public:
    /// Save key stem of the balance ("Gold" + world).
    static constexpr const char* GOLD = "Gold";

    /// Income multiplier applied by AddCoin: 1, or 2 during the double-income boost. Not saved.
    int Rate = 1;

    /// Starting balance of a world with no saved balance: 50 in world 0, 2000 in world 1.
    static int DefaultGold(int world);

    /// Loads the current world's balance (no message).
    void Init();
    /// After a world switch: loads the new world's balance and announces it as [0, balance].
    void Clear();
    /// The balance.
    int Gold() const { return m_gold; }
    /// Sets the balance (any value), saves it and sends `GoldChange` [value - old, value].
    void Gold(int value);
    /// Income: adds `value` x `Rate` to the balance.
    void AddCoin(int value);
    /// Income earned at a world point (a counter's payment): tells `IncomeFrom` where and how
    /// much the balance is about to grow, then AddCoin. The balance changes at once either way.
    void AddCoinFrom(int value, const glm::vec3& worldFrom);
    /// An income with a place, before the balance grows: the gold that will be added (with
    /// `Rate`) and the world point it was earned at (the HUD's gold counter flies coins from it).
    engine::Signal<int, const glm::vec3&> IncomeFrom;
    /// The double-income boost starts: `Rate` 2.
    void DoubleMoney();
    /// The double-income boost ends: `Rate` 1.
    void DoubleMoneyEnd();

private:
    void Load();
    void SetRate(int rate);
    int m_gold = 0;
};
