#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "framework/Singleton.h"

class MarketControl;
class CounterControl;
class CounterUnLockTrigger;
class CustomerControl;
class DisplayGoodsControl;
class DisplayGoodsRoot;

/// The market of the current world: the progress of the five chocolate kinds and of the two
/// counters, the two market pieces built from the pool, and the questions customers, porters,
/// the bus, the output tables and the guide arrows ask about shelves and counters.
class MarketMgr : public Singleton<MarketMgr> {
public:
    static constexpr const char* CHOCOLATENUM = "CHOCOLATENUM";
    static constexpr const char* CHOCOLATEMONEY = "CHOCOLATEMONEY";
    static constexpr const char* CHOCOLATELV = "CHOCOLATELV";
    static constexpr const char* COUNTERLV = "COUNTERLV";
    static constexpr const char* COUNTERMONEY = "COUNTERMONEY";
    /// Chocolate kinds, numbered 1..KindCount; arrays are indexed by kind - 1.
    static constexpr int KindCount = 5;
    /// Highest `counterLv`: both counters bought.
    static constexpr int CounterLvMax = 2;
    /// A kind total standing for "not on sale" in the wanted-kind choice.
    static constexpr int NotAvailable = 1000;
    using KindArray = std::array<int, KindCount>;
    /// Most shelves per kind.
    static constexpr KindArray DisplayNumMax{2, 1, 1, 1, 1};
    /// Upgrade prices per kind: small -> middle, middle -> big, big (none). Not world-scaled.
    static constexpr std::array<std::array<int, 3>, KindCount> ChocolateLvMoney{{
        {200, 400, 0},
        {500, 1000, 0},
        {800, 1500, 0},
        {1000, 2000, 0},
        {1500, 2500, 0},
    }};

    /// The shelves of one kind, their current goods areas and customer spots, aligned by the
    /// shelf number within the kind.
    struct ShelfIni {
        engine::Handle<engine::Node> nowShelf;
        std::vector<engine::Handle<DisplayGoodsRoot>> ShelfSum;
        std::vector<engine::Handle<engine::Node>> CustomerPos;
        std::vector<engine::Handle<DisplayGoodsControl>> displayGoodsControls;
        /// Appends one shelf.
        void AddRoot(DisplayGoodsRoot* root, engine::Node* cusPos, DisplayGoodsControl* displayGoodsControl);
        /// Shelf `bh` (its number within the kind) now shows goods area `root`; out of range logs.
        void ChangeChocolateRoot(int bh, DisplayGoodsRoot* root);
    };

    engine::Handle<engine::Node> MarketF;
    engine::Handle<engine::Node> Market;
    engine::Handle<engine::Node> CheckOut;
    engine::Handle<MarketControl> marketControl;
    engine::Handle<CounterControl> counterControl;
    /// Every shelf of the market in layout order (group "1" first).
    std::vector<engine::Handle<DisplayGoodsControl>> displayGoodsControls;
    /// One record per kind, index kind - 1.
    std::vector<ShelfIni> nowShelfs;
    /// A counter purchase has opened a seller slot (the HUD counts it and redraws).
    engine::Signal<> SellerSlotOpened;

    /// Loads the kinds' and counters' progress, then builds the market of the current world.
    void Init();
    /// Destroys the market pieces and forgets them.
    void Clear();
    void InitMsg() {}
    void ClearMsg() {}

    const KindArray& chocolateNum() const { return m_chocolateNum; }
    /// Stores a new shelf-count array: refused whole when an entry is out of range; offers
    /// follow-up purchases for changed kinds; every changed entry is saved.
    void chocolateNum(const KindArray& value);
    const KindArray& chocolateMoney() const { return m_chocolateMoney; }
    /// Stores the array; saves the changed entries.
    void chocolateMoney(const KindArray& value);
    const KindArray& chocolateLv() const { return m_chocolateLv; }
    /// Stores the array; saves the changed entries.
    void chocolateLv(const KindArray& value);
    int counterLv() const { return m_counterLv; }
    /// Stores and saves the counters' progress (above 2 ignored) and sets the next price.
    void counterLv(int value);
    int counterMoney() const { return m_counterMoney; }
    void counterMoney(int value);

    /// Kind index `bh` (kind - 1) gets `value` shelves; the shelves redraw. Bad index logs.
    void ChangeChocolateNum(int bh, int value);
    void ChangeChocolateMoney(int bh, int value);
    void ChangeChocolateLv(int bh, int value);
    /// Redraws the counters.
    void ReSetCounterView();
    /// The first shelf of the layout holds at least one landed chocolate.
    bool FirstDisplayNum() const;
    /// The open-counter part of cashier counter `bh` (0 or 1), or null while the checkout or
    /// that counter is missing.
    CounterUnLockTrigger* CounterTrigger(int bh) const;
    /// Shelves bought over the whole market.
    int ReturnDisplayChocolateNum() const;
    /// A random customer spot of a shelf of kind `bh` (1..5) holding landed goods, or null.
    engine::Node* GetChocolateBh2GoodsPos(int bh) const;
    /// A random customer spot of an open shelf of kind `bh`, stocked or not, or null.
    engine::Node* GetChocolateBh2GoodsPosNull(int bh) const;
    /// A random customer spot of a shelf of kind `bh` whose goods area is not full, or null.
    engine::Node* GetDisplayPos(int bh) const;
    /// The first shelf of the highest offered kind at or below `bh` (kind 1 at the bottom).
    engine::Node* GetDisplayZero(int bh) const;
    /// Highest kind index among kinds 5..2 with a bought shelf; 0 when none.
    int GetDisplayNewestNum() const;
    /// The kind a new customer wants: the one with most stock; -1 when none stands out.
    int DisplayChocolateNeedNum() const;
    /// A queue spot for the customer, or null while no counter is open or the queues are full.
    engine::Node* GetChechOutPos(CustomerControl* customerControl);

    /// Save key of `stem` for kind `kind` (1..5) in the current world.
    static std::string KindKey(const char* stem, int kind);

private:
    void LoadProgress();
    void InitMarket();
    void SaveChanged(const char* stem, const KindArray& old, const KindArray& value);
    enum class SpotTest { Stocked, Open, NotFull };
    engine::Node* PickSpot(int bh, SpotTest test) const;

    KindArray m_chocolateNum{-1, -1, -1, -1, -1};
    KindArray m_chocolateMoney{0, 0, 0, 0, 0};
    KindArray m_chocolateLv{-1, -1, -1, -1, -1};
    int m_counterLv = -1;
    int m_counterMoney = 0;
};
