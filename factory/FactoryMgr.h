#pragma once
#include <vector>

#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "framework/Singleton.h"

class ChocolateControl;
class Factory0Control;
class FactoryControl;

/// The world's factory: the first hall and five production lines under "FactoryF", the
/// factory level (lines open, -1 before the first hall opens), the price still owed for the
/// next line, and every chocolate item now riding a belt.
class FactoryMgr : public Singleton<FactoryMgr> {
public:
    static constexpr const char* FACTORYLOCKMONEY = "FACTORYLOCKMONEY";
    static constexpr const char* FACTORYLV = "FACTORYLV";
    /// Production lines of a factory.
    static constexpr int LineCount = 5;
    /// Factory level before the first hall opens.
    static constexpr int ClosedLv = -1;

    engine::Handle<engine::Node> FactoryF;
    engine::Handle<engine::Node> Factory;
    engine::Handle<Factory0Control> factory0Control;
    engine::Handle<engine::Node> normal;
    std::vector<engine::Handle<engine::Node>> FactorySum;
    std::vector<engine::Handle<FactoryControl>> FactoryControls;
    std::vector<engine::Handle<ChocolateControl>> ChocolateControls;

    /// A line has opened, so one more porter slot opens in the staff panel.
    engine::Signal<> PorterSlotOpened;
    /// Hint `bh` should show (the table's "no shelf for this kind yet").
    engine::Signal<int> ShowTip;

    /// Price of the line after level `level` in world `world`: (world + 1) x (500 x level + 500).
    static int LinePrice(int level, int world);

    void Init();
    void Clear();
    void InitMsg() {}
    void ClearMsg() {}
    /// Shows the factory once a tree is bought, with the open lines and the next locked one.
    void SetView();
    /// The first hall's store holds cocoa.
    bool FirstGetCocoa() const;
    /// Where porters collect at line `bh` (1..5): its table's sign; null when there is none.
    engine::Node* GetChococlatePos(int bh) const;

    int FactoryLv() const { return m_FactoryLv; }
    /// Sets the level (kept in -1..5): the next line's price, the view, the save and `FactoryLvChange`.
    void FactoryLv(int value);
    int FactoryLockMoney() const { return m_FactoryLockMoney; }
    void FactoryLockMoney(int value);

    /// Lists a riding item.
    void AddChocolate(ChocolateControl* item);
    /// Forgets a riding item (taken off a belt or discarded).
    void RemoveChocolate(ChocolateControl* item);

private:
    int m_FactoryLockMoney = 0;
    int m_FactoryLv = ClosedLv;
};
