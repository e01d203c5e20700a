/*
 * Holds the gold balance and its income multiplier. Income goes through AddCoin, which applies
 * Rate and hands the new total to Gold; Gold stores it, saves it and announces the change. The
 * save key and the default depend on the world, so Load has to run again after a world change.
 */
#include "player/CurrencyMgr.h"

#include <climits>
#include <cstdint>

#include "framework/EventMgr.h"
#include "framework/LevelMgr.h"
#include "framework/LocalSave.h"
#include "framework/SavedInt.h"
#include "framework/Send.h"
#include "framework/WorldKey.h"

namespace {

int ClampToInt(int64_t v) {
    return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, v)));
}

}  // namespace

int CurrencyMgr::DefaultGold(int world) {
    return world == 1 ? 2000 : 50;
}

void CurrencyMgr::Load() {
    // A negative balance would turn a pad's "pay what you have" into a refund.
    m_gold = SavedInt("CurrencyMgr", WorldKey::Of(GOLD), DefaultGold(LevelMgr::Instance().level()))
                 .AtLeast(0)
                 .Load();
}

void CurrencyMgr::Init() {
    Load();
}

void CurrencyMgr::Clear() {
    Load();
    // The reloaded balance is announced with a change of 0, so listeners get the new total without
    // seeing it as income.
    Send::SendMsg<SendType::GoldChange>({.change = 0, .balance = m_gold});
}

void CurrencyMgr::Gold(int value) {
    const int old = m_gold;
    m_gold = value;
    LocalSave::SetInt(WorldKey::Of(GOLD), value);
    Send::SendMsg<SendType::GoldChange>({.change = ClampToInt(int64_t{value} - old), .balance = value});
}

void CurrencyMgr::AddCoin(int value) {
    EventMgr::Instance().SetEvent("currency", {{"OneTimeCurrency", value}});
    // A huge income saturates instead of wrapping into a negative balance.
    Gold(ClampToInt(int64_t{m_gold} + int64_t{value} * Rate));
}

void CurrencyMgr::AddCoinFrom(int value, const glm::vec3& worldFrom) {
    const int64_t gained = int64_t{value} * Rate;
    // Sent before the balance moves, and only for a positive gain.
    if (gained > 0) IncomeFrom.Emit(ClampToInt(gained), worldFrom);
    AddCoin(value);
}

void CurrencyMgr::SetRate(int rate) {
    if (Rate == rate) return;
    EventMgr::Instance().SetEvent("currency_multiplier", {{"CurrencyMul", Rate}});
    Rate = rate;
}

void CurrencyMgr::DoubleMoney() {
    SetRate(2);
}

void CurrencyMgr::DoubleMoneyEnd() {
    SetRate(1);
}
