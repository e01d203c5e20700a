#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "engine/core/Signal.h"
#include "framework/Singleton.h"

class cocoaControl;

/// The cocoa garden of the current world: trees on a two-column grid, the garden level (trees
/// unlocked), the price still owed on the one locked tree, and the farmer slots it opened.
class GardenMgr : public Singleton<GardenMgr> {
public:
    static constexpr const char* GARDENLV = "GARDENLV";
    static constexpr const char* LOCKMONEY = "LOCKMONEY";
    static constexpr const char* EMPLOYOBJ = "EMPLOYOBJ";
    /// Trees in a garden.
    static constexpr int GardenLvMax = 6;
    /// Farmer slots the garden opens at most (at levels 1 to 4).
    static constexpr int EmployObjMax = 4;
    /// Price of the first tree of a fresh world.
    static constexpr int FirstTreePrice = 5;

    engine::Handle<engine::Node> GardenF;
    engine::Handle<engine::Node> Garden;
    std::vector<engine::Handle<engine::Node>> cocoaBase;
    std::vector<engine::Handle<cocoaControl>> cocoaControls;
    glm::vec3 cocoaStartPos{3.75f, 0.0f, 6.25f};
    float cocoax = 7.5f;
    float cocoaz = 6.25f;
    /// Farmer slots open in the staff panel: the one count of them (the HUD reads it).
    int openFarmerSlots = 0;
    /// A farmer slot has just opened (the HUD shows it in the rows).
    engine::Signal<> FarmerSlotOpened;

    /// Local position of tree `n` (0-based) in the garden scene.
    glm::vec3 GridPosition(int n) const;
    /// Price of tree `n` in world `world`: 5 for the first, n x (world + 1) x 50 after it.
    static int TreePrice(int n, int world);

    void Init();
    void Clear();
    void InitMsg() {}
    void ClearMsg() {}

    int GardenLv() const { return m_GardenLv; }
    /// Stores and saves the level and sends `GardenLvChange` [change, level].
    void GardenLv(int value);
    int LockMoney() const { return m_LockMoney; }
    void LockMoney(int value);
    int EmployObj() const { return m_EmployObj; }
    void EmployObj(int value);

    /// A tree has just been paid for: level up and open the next tree.
    void AddCocoa();
    /// Places the next tree base, unlocked or locked at `money`.
    void AddcocoaBase(bool active, int money);
    /// Opens one farmer slot in the staff panel.
    void AddEmployObj();
    /// The first tree's box has received cocoa (flights included).
    bool FirstGetCocoa() const;
    /// For farmer `bh` (1-based): the base of tree bh - 1 when unlocked and its box not full.
    engine::Node* GetMoreCocoasTree(int bh) const;
    /// For farmer `bh` (1-based): the box holder of tree bh - 1 when its box is full.
    engine::Node* GetMoreCocoasBox(int bh) const;

private:
    cocoaControl* TreeOf(int bh) const;

    int m_GardenLv = 0;
    int m_LockMoney = FirstTreePrice;
    int m_EmployObj = 0;
};
