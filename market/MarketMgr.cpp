/*
 * Holds a world's market progress (shelf count, price and level for each kind, plus the counter's
 * level and price) and the records that lead from a kind to its shelves. Init loads the progress,
 * builds the layout and checkout, then lets MarketControl set conditions and draw. Setters save
 * what changed, and a new shelf count also sets a price and refreshes the counters. The queries at
 * the end read the records and live shelf counts to choose places and kinds. Arrays are indexed
 * from 0, while kinds passed to the queries start at 1.
 */
#include "market/MarketMgr.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/Contact.h"
#include "framework/EventMgr.h"
#include "framework/LevelMgr.h"
#include "framework/LocalSave.h"
#include "framework/ObjectPool.h"
#include "framework/SavedInt.h"
#include "framework/WorldKey.h"
#include "market/CounterControl.h"
#include "market/CounterOne.h"
#include "market/CounterUnLockTrigger.h"
#include "market/DisplayGoodsControl.h"
#include "market/DisplayGoodsRoot.h"
#include "market/MarketControl.h"

namespace {
constexpr const char* kOwner = "MarketMgr";
// The most a pad's remaining price can be saved as; anything above is a broken save.
constexpr int MoneyMax = 1 << 30;
}  // namespace

void MarketMgr::ShelfIni::AddRoot(DisplayGoodsRoot* root, engine::Node* cusPos,
                                  DisplayGoodsControl* displayGoodsControl) {
    // The three lists grow together, so index j means the same shelf in each; a shelf without a
    // customer spot still takes an entry.
    ShelfSum.emplace_back(root);
    CustomerPos.emplace_back(cusPos);
    displayGoodsControls.emplace_back(displayGoodsControl);
}

void MarketMgr::ShelfIni::ChangeChocolateRoot(int bh, DisplayGoodsRoot* root) {
    // Here bh is the shelf's index within its kind, not a kind number.
    if (bh < 0 || bh >= static_cast<int>(ShelfSum.size())) {
        engine::Log::Warningf("MarketMgr: no shelf {} in its kind's record", bh);
        return;
    }
    ShelfSum[static_cast<size_t>(bh)] = root;
}

std::string MarketMgr::KindKey(const char* stem, int kind) {
    return WorldKey::Of(stem, kind);
}

void MarketMgr::Init() {
    engine::Scene* scene = engine::Scene::Current();
    // An existing root is kept. Clear resets the handle, so the next Init creates a new one.
    if (!MarketF && scene) MarketF = scene->CreateNode("MarketF");
    // Customers' bodies are volumes that shelves, counters and doors read; nothing reads one
    // customer meeting another, and a crowd at the checkout makes hundreds of such pairs a frame.
    if (scene)
        scene->GetOrAddSystem<engine::PhysicsWorld>().SetLayerCollision(Contact::CustomerLayer,
                                                                        Contact::CustomerLayer, false);
    // The progress is read before the pieces are built: shelves read it when they first draw.
    LoadProgress();
    InitMarket();
    if (MarketControl* control = marketControl.Get()) {
        // Conditions come first, since SetView draws each shelf by the condition it holds.
        control->InitMarket();
        control->SetView();
    }
    ReSetCounterView();
}

void MarketMgr::LoadProgress() {
    for (int i = 0; i < KindCount; ++i) {
        const auto k = static_cast<size_t>(i);
        // A count of -1 means the kind is not offered yet; 0 means its first shelf is on offer but
        // none is open.
        m_chocolateNum[k] =
            SavedInt(kOwner, KindKey(CHOCOLATENUM, i + 1), -1).Range(-1, DisplayNumMax[k]).Load();
        m_chocolateMoney[k] = SavedInt(kOwner, KindKey(CHOCOLATEMONEY, i + 1)).Range(0, MoneyMax).Load();
        m_chocolateLv[k] = SavedInt(kOwner, KindKey(CHOCOLATELV, i + 1), -1).Range(-1, 2).Load();
    }
    m_counterLv = SavedInt(kOwner, WorldKey::Of(COUNTERLV), -1).Range(-1, CounterLvMax).Load();
    m_counterMoney = SavedInt(kOwner, WorldKey::Of(COUNTERMONEY)).Range(0, MoneyMax).Load();
}

void MarketMgr::InitMarket() {
    const std::string world = std::to_string(LevelMgr::Instance().level());
    auto& pool = ObjectPool::Instance();
    // The layout is picked by world number: world 2 loads "commodity/2" and "checkOut/2".
    Market = pool.GetGO("Market", "commodity/" + world, MarketF.Get(), false);
    marketControl = Market ? Market->GetComponent<MarketControl>() : nullptr;
    if (Market && !marketControl) engine::Log::Warningf("MarketMgr: {} has no MarketControl", Market->Path());
    CheckOut = pool.GetGO("Market", "checkOut/" + world, MarketF.Get(), false);
    counterControl = CheckOut ? CheckOut->GetComponent<CounterControl>() : nullptr;
    if (CheckOut && !counterControl)
        engine::Log::Warningf("MarketMgr: {} has no CounterControl", CheckOut->Path());

    displayGoodsControls.clear();
    nowShelfs.clear();
    engine::Node* market = Market.Get();
    for (int i = 0; i < KindCount; ++i) {
        ShelfIni record;
        engine::Node* group = market ? market->Find(std::to_string(i + 1)) : nullptr;
        record.nowShelf = group;
        if (market && !group)
            engine::Log::Warningf("MarketMgr: {} has no shelf group {}", market->Path(), i + 1);
        if (group) {
            for (const auto& shelf : group->Children()) {
                auto* control = shelf->GetComponent<DisplayGoodsControl>();
                if (!control) {
                    engine::Log::Warningf("MarketMgr: shelf {} has no DisplayGoodsControl", shelf->Path());
                    continue;
                }
                control->Collect();
                displayGoodsControls.emplace_back(control);
                record.AddRoot(control->FirstRoot(), shelf->Find("CustomerPos"), control);
            }
        }
        // Pushed even when the group is missing, so nowShelfs[kind - 1] is right for every kind;
        // such a record simply has empty lists.
        nowShelfs.push_back(std::move(record));
    }
}

void MarketMgr::Clear() {
    // Only the built pieces and records go. The progress fields keep their values until the next
    // Init loads them again.
    if (engine::Node* root = MarketF.Get()) root->Destroy();
    nowShelfs.clear();
    displayGoodsControls.clear();
    MarketF.Reset();
    Market.Reset();
    CheckOut.Reset();
    marketControl.Reset();
    counterControl.Reset();
}

void MarketMgr::SaveChanged(const char* stem, const KindArray& old, const KindArray& value) {
    for (int i = 0; i < KindCount; ++i) {
        const auto k = static_cast<size_t>(i);
        // Unchanged entries are not written, so callers must pass the old values as they were
        // before the assignment.
        if (old[k] != value[k]) LocalSave::SetInt(KindKey(stem, i + 1), value[k]);
    }
}

void MarketMgr::chocolateNum(const KindArray& value) {
    for (int i = 0; i < KindCount; ++i) {
        const auto k = static_cast<size_t>(i);
        // The whole array is checked before anything is changed, so one bad entry leaves every
        // count, price and save as it was.
        if (value[k] > DisplayNumMax[k] || value[k] < -1) {
            engine::Log::Warningf(
                "MarketMgr: kind {} cannot have {} shelves (0..{}); the shelf counts stay as they were",
                i + 1, value[k], DisplayNumMax[k]);
            return;
        }
    }
    // A copy is needed because SaveChanged compares against it after m_chocolateNum has been
    // overwritten.
    const KindArray old = m_chocolateNum;
    const int world = LevelMgr::Instance().level();
    for (int i = 0; i < KindCount; ++i) {
        const auto k = static_cast<size_t>(i);
        if (value[k] == old[k]) continue;
        if (i == 0 && old[k] == -1 && value[k] == 0) {
            // Kind 1 is offered: its first shelf is free and the first counter is offered too.
            ChangeChocolateMoney(0, 0);
            m_chocolateNum = value;
            SaveChanged(CHOCOLATENUM, old, value);
            // On a new world this takes the counter from -1 to 0, the step for which counterLv
            // sets a price of 0.
            counterLv(m_counterLv + 1);
            EventMgr::Instance().SetEvent("UnlockTheCashier" + std::to_string(world),
                                          {{"CashierGrade", m_counterLv}});
            ReSetCounterView();
            // Returning here skips the price formula below, which would put 400 x MoneyRate() on
            // the free first shelf.
            return;
        }
        // Each changed count prices the kind's next shelf by kind: index 0 costs 400, index 1
        // costs 1200 and index 2 costs 2000, each times the world's MoneyRate().
        ChangeChocolateMoney(i, (2 * i + 1) * 400 * LevelMgr::Instance().MoneyRate());
    }
    m_chocolateNum = value;
    SaveChanged(CHOCOLATENUM, old, value);
    ReSetCounterView();
}

void MarketMgr::chocolateMoney(const KindArray& value) {
    // Compared before the assignment; afterwards both arrays would be equal and nothing would be
    // saved.
    SaveChanged(CHOCOLATEMONEY, m_chocolateMoney, value);
    m_chocolateMoney = value;
}

void MarketMgr::chocolateLv(const KindArray& value) {
    SaveChanged(CHOCOLATELV, m_chocolateLv, value);
    m_chocolateLv = value;
}

void MarketMgr::counterLv(int value) {
    if (value > CounterLvMax) return;
    if (value != m_counterLv) {
        // Tests the level being left, so m_counterLv is assigned only afterwards. Leaving -1 is
        // free; going from 0 to 1 sets a price of 1000, and from 1 to 2 a price of 2000.
        if (m_counterLv < 0) {
            counterMoney(0);
        } else {
            counterMoney(value * 1000);
            SellerSlotOpened.Emit();
        }
    }
    m_counterLv = value;
    LocalSave::SetInt(WorldKey::Of(COUNTERLV), value);
}

void MarketMgr::counterMoney(int value) {
    m_counterMoney = value;
    LocalSave::SetInt(WorldKey::Of(COUNTERMONEY), value);
}

namespace {

bool KindIndexOk(int bh, const char* what) {
    // These are indices from 0, one less than the kind numbers used by PickSpot and the save keys.
    if (bh >= 0 && bh < MarketMgr::KindCount) return true;
    engine::Log::Warningf("MarketMgr: {} for kind index {} (0..{})", what, bh, MarketMgr::KindCount - 1);
    return false;
}

}  // namespace

void MarketMgr::ChangeChocolateNum(int bh, int value) {
    if (!KindIndexOk(bh, "ChangeChocolateNum")) return;
    KindArray next = m_chocolateNum;
    next[static_cast<size_t>(bh)] = value;
    // Goes through the array setter so the range check, the new price and the saving also apply to
    // a single change.
    chocolateNum(next);
    // Shelves redraw with the conditions they already have, so a caller that wants a shelf to look
    // different sets its condition before calling.
    if (MarketControl* control = marketControl.Get()) control->SetView();
}

void MarketMgr::ChangeChocolateMoney(int bh, int value) {
    if (!KindIndexOk(bh, "ChangeChocolateMoney")) return;
    KindArray next = m_chocolateMoney;
    next[static_cast<size_t>(bh)] = value;
    chocolateMoney(next);
}

void MarketMgr::ChangeChocolateLv(int bh, int value) {
    if (!KindIndexOk(bh, "ChangeChocolateLv")) return;
    KindArray next = m_chocolateLv;
    next[static_cast<size_t>(bh)] = value;
    chocolateLv(next);
}

void MarketMgr::ReSetCounterView() {
    if (CounterControl* counters = counterControl.Get()) counters->SetView();
}

bool MarketMgr::FirstDisplayNum() const {
    if (displayGoodsControls.empty()) return false;
    const DisplayGoodsControl* first = displayGoodsControls.front().Get();
    const DisplayGoodsRoot* root = first ? first->nowdisplayGoodsRoot.Get() : nullptr;
    // Looks at landed chocolates on the first recorded shelf; one still in flight does not count.
    return root && root->nowNum > 0;
}

int MarketMgr::ReturnDisplayChocolateNum() const {
    int n = 0;
    for (const auto& h : displayGoodsControls)
        if (const DisplayGoodsControl* shelf = h.Get())
            if (shelf->displayGoodsCondition == DisplayGoodsCondition::UnLock) ++n;
    return n;
}

// Gathers every customer spot of the kind whose shelf passes the test and draws one at random, so
// visitors spread over the shelves. Returns null for a kind outside 1 to KindCount, before the
// records are built, or when no shelf passes.
engine::Node* MarketMgr::PickSpot(int bh, SpotTest test) const {
    if (bh < 1 || bh > KindCount || static_cast<size_t>(bh) > nowShelfs.size()) return nullptr;
    const ShelfIni& record = nowShelfs[static_cast<size_t>(bh - 1)];
    std::vector<engine::Node*> passing;
    for (size_t j = 0; j < record.CustomerPos.size(); ++j) {
        engine::Node* spot = record.CustomerPos[j].Get();
        if (!spot) continue;
        // Read afresh from the record at each call, so an area swapped in by ChangeChocolateRoot
        // is the one tested.
        const DisplayGoodsRoot* root = j < record.ShelfSum.size() ? record.ShelfSum[j].Get() : nullptr;
        const DisplayGoodsControl* shelf =
            j < record.displayGoodsControls.size() ? record.displayGoodsControls[j].Get() : nullptr;
        bool ok = false;
        switch (test) {
            case SpotTest::Stocked:
                ok = root && root->nowNum > 0;
                break;
            case SpotTest::Open:
                ok = shelf && shelf->displayGoodsCondition == DisplayGoodsCondition::UnLock;
                break;
            case SpotTest::NotFull:
                // JudgeMax counts landed chocolates, so a shelf whose last slots are only reserved
                // still passes until those flights land.
                ok = root && !root->JudgeMax();
                break;
        }
        if (ok) passing.push_back(spot);
    }
    if (passing.empty()) return nullptr;
    // The upper bound is exclusive: three passing spots give index 0, 1 or 2.
    return passing[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(passing.size())))];
}

engine::Node* MarketMgr::GetChocolateBh2GoodsPos(int bh) const {
    return PickSpot(bh, SpotTest::Stocked);
}

engine::Node* MarketMgr::GetChocolateBh2GoodsPosNull(int bh) const {
    return PickSpot(bh, SpotTest::Open);
}

engine::Node* MarketMgr::GetDisplayPos(int bh) const {
    return PickSpot(bh, SpotTest::NotFull);
}

engine::Node* MarketMgr::GetDisplayZero(int bh) const {
    // An out-of-range kind is pulled into range, then the search steps down past kinds not yet
    // offered. With counts 2, 1, 0, -1, -1, asking for 5 ends at kind 3. Kind 1 is the floor even
    // if it is not offered.
    int kind = std::clamp(bh, 1, KindCount);
    while (kind > 1 && m_chocolateNum[static_cast<size_t>(kind - 1)] == -1) --kind;
    if (static_cast<size_t>(kind) > nowShelfs.size()) return nullptr;
    const ShelfIni& record = nowShelfs[static_cast<size_t>(kind - 1)];
    if (record.displayGoodsControls.empty()) return nullptr;
    const DisplayGoodsControl* shelf = record.displayGoodsControls.front().Get();
    return shelf ? shelf->GetNode() : nullptr;
}

// Returns an index from 0, not a kind number: counts 3, 1, 0, -1, -1 give 1. The result 0 covers
// both "only kind 1 is open" and "nothing is open".
int MarketMgr::GetDisplayNewestNum() const {
    for (int i = KindCount - 1; i >= 1; --i)
        if (m_chocolateNum[static_cast<size_t>(i)] > 0) return i;
    return 0;
}

int MarketMgr::DisplayChocolateNeedNum() const {
    std::array<int, KindCount> kinds{1, 2, 3, 4, 5};
    std::array<int, KindCount> totals{};
    for (int i = 0; i < KindCount; ++i) {
        const auto k = static_cast<size_t>(i);
        if (m_chocolateNum[k] < 1) {
            // The checks after the sort need this marker to be larger than any real sum, so that
            // closed kinds gather at the end.
            totals[k] = NotAvailable;
            continue;
        }
        int sum = 0;
        if (k < nowShelfs.size()) {
            const ShelfIni& record = nowShelfs[k];
            for (size_t j = 0; j < record.displayGoodsControls.size(); ++j) {
                const DisplayGoodsControl* shelf = record.displayGoodsControls[j].Get();
                // Shelves that are not open are left out. For the others the reserved count is
                // summed, so chocolates already flying in are included.
                if (!shelf || shelf->displayGoodsCondition != DisplayGoodsCondition::UnLock) continue;
                if (const DisplayGoodsRoot* root =
                        j < record.ShelfSum.size() ? record.ShelfSum[j].Get() : nullptr)
                    sum += root->nowTureNum;
            }
        }
        totals[k] = sum;
    }
    // Ascending, ties keeping kind order: neighbours swap only when the left one is greater.
    for (int pass = 0; pass < KindCount - 1; ++pass)
        for (size_t j = 0; j + 1 < totals.size(); ++j)
            if (totals[j] > totals[j + 1]) {
                // Both arrays swap together, so kinds[j] still names the owner of totals[j]. Sums
                // of 4, 7 and 2 with two closed kinds sort to 2, 4, 7 and the kind order 3, 1, 2,
                // 4, 5.
                std::swap(totals[j], totals[j + 1]);
                std::swap(kinds[j], kinds[j + 1]);
            }
    if (totals.front() == NotAvailable) return -1;
    if (totals.back() == 0) return 1;
    for (size_t j = totals.size() - 1; j >= 1; --j)
        if (totals[j] != NotAvailable) return kinds[j];
    return -1;
}

engine::Node* MarketMgr::GetChechOutPos(CustomerControl* customerControl) {
    // At level 0 the first counter is merely on offer, so there is no checkout place to give until
    // the level reaches 1.
    if (m_counterLv <= 0) return nullptr;
    CounterControl* counters = counterControl.Get();
    return counters ? counters->GetCustomerPos(customerControl) : nullptr;
}

// Here bh is a counter index from 0. Null covers a missing checkout, an index outside the list and
// a counter without a trigger, so callers need a single check.
CounterUnLockTrigger* MarketMgr::CounterTrigger(int bh) const {
    const CounterControl* counters = counterControl.Get();
    if (!counters || bh < 0 || bh >= static_cast<int>(counters->counterOnes.size())) return nullptr;
    const CounterOne* one = counters->counterOnes[static_cast<size_t>(bh)].Get();
    return one ? one->counterUnLockTrigger.Get() : nullptr;
}
