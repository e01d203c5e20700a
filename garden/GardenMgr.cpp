/*
 * Builds the current world's garden from three saved numbers and grows it as trees are paid for.
 * Init loads them, then places the unlocked trees, one locked tree and the farmer slots. When a
 * tree's price is paid, cocoaControl calls AddCocoa, which raises the level and opens the next
 * tree. The lists cocoaBase and cocoaControls grow in step, so one index names the same tree in
 * both. Clear empties them and leaves the saved numbers alone, so Init can build again.
 */
#include "garden/GardenMgr.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "factory/FactoryMgr.h"
#include "framework/EventMgr.h"
#include "framework/LevelMgr.h"
#include "framework/LocalSave.h"
#include "framework/ObjectPool.h"
#include "framework/SavedInt.h"
#include "framework/Send.h"
#include "framework/WorldKey.h"
#include "garden/cocoaControl.h"

// The remainder picks the column and the quotient the row. With the default spacing, tree 3 stands
// at x = 3.75 - 7.5 = -3.75 and z = 6.25 - 6.25 = 0.
glm::vec3 GardenMgr::GridPosition(int n) const {
    return glm::vec3(cocoaStartPos.x - cocoax * static_cast<float>(n % 2), cocoaStartPos.y,
                     cocoaStartPos.z - cocoaz * static_cast<float>(n / 2));
}

namespace {
constexpr const char* kOwner = "GardenMgr";
}  // namespace

// Tree 3 in world 1 costs 3 * 2 * 50 = 300.
int GardenMgr::TreePrice(int n, int world) {
    return n <= 0 ? FirstTreePrice : n * (world + 1) * 50;
}

void GardenMgr::Init() {
    if (!GardenF) {
        if (engine::Scene* scene = engine::Scene::Current()) GardenF = scene->CreateNode("GardenF");
    }
    const int world = LevelMgr::Instance().level();
    Garden =
        ObjectPool::Instance().GetGO("MainRoad", "garden/" + std::to_string(world), GardenF.Get(), false);
    if (!Garden) engine::Log::Error("GardenMgr: no garden scene, trees go straight under GardenF");

    // The level is loaded before the price because the price's fallback is worked out from it:
    // level 2 in world 0 gives 100.
    m_GardenLv = SavedInt(kOwner, WorldKey::Of(GARDENLV)).Range(0, GardenLvMax).Load();
    // Absent, the price is the first tree's; broken, it is the price of the tree the level reached.
    m_LockMoney = SavedInt(kOwner, WorldKey::Of(LOCKMONEY), FirstTreePrice)
                      .AtLeast(0)
                      .Otherwise(TreePrice(m_GardenLv, world))
                      .Load();
    m_EmployObj = SavedInt(kOwner, WorldKey::Of(EMPLOYOBJ)).Range(0, EmployObjMax).Load();

    // Unlocked trees go first and take indexes 0 to m_GardenLv - 1, so the locked one lands on
    // index m_GardenLv, the tree its price belongs to.
    for (int i = 0; i < m_GardenLv; ++i) AddcocoaBase(true, 0);
    if (m_GardenLv != GardenLvMax) AddcocoaBase(false, m_LockMoney);
    for (int i = 0; i < m_EmployObj; ++i) AddEmployObj();
}

void GardenMgr::Clear() {
    if (engine::Node* root = GardenF.Get()) root->Destroy();
    openFarmerSlots = 0;
    cocoaBase.clear();
    cocoaControls.clear();
    GardenF.Reset();
    Garden.Reset();
}

void GardenMgr::GardenLv(int value) {
    const int old = m_GardenLv;
    m_GardenLv = value;
    LocalSave::SetInt(WorldKey::Of(GARDENLV), value);
    Send::SendMsg<SendType::GardenLvChange>({.change = value - old, .level = value});
    if (value == 1) FactoryMgr::Instance().SetView();
}

void GardenMgr::LockMoney(int value) {
    m_LockMoney = value;
    LocalSave::SetInt(WorldKey::Of(LOCKMONEY), value);
}

void GardenMgr::EmployObj(int value) {
    m_EmployObj = value;
    LocalSave::SetInt(WorldKey::Of(EMPLOYOBJ), value);
}

// From level 0 in world 0 this gives level 1, a locked tree at 50 and one farmer slot. Level 5
// still opens a tree but no slot.
void GardenMgr::AddCocoa() {
    const int old = m_GardenLv;
    GardenLv(old + 1);
    const int world = LevelMgr::Instance().level();
    EventMgr::Instance().SetEvent("CocoaTreeUnlock" + std::to_string(world),
                                  {{"CocoaTreeGrade", m_GardenLv}});
    // An old level of 5 means the sixth and last tree was just unlocked, so there is nothing left
    // to price or place.
    if (old >= GardenLvMax - 1) return;
    const int price = TreePrice(m_GardenLv, world);
    LockMoney(price);
    AddcocoaBase(false, price);
    if (m_GardenLv <= EmployObjMax) {
        AddEmployObj();
        // The saved count is raised here and not in AddEmployObj, which Init also calls to reopen
        // slots already counted.
        EmployObj(m_EmployObj + 1);
    }
}

void GardenMgr::AddcocoaBase(bool active, int money) {
    const int n = static_cast<int>(cocoaBase.size());
    if (n >= GardenLvMax) {
        engine::Log::Warningf("GardenMgr: a garden holds {} trees, not more", GardenLvMax);
        return;
    }
    engine::Node* parent = Garden ? Garden.Get() : GardenF.Get();
    engine::Node* base = ObjectPool::Instance().GetGO("garden", "cocoaBase", parent, false);
    if (!base) return;
    base->SetLocalPosition(GridPosition(n));
    cocoaBase.emplace_back(base);
    cocoaControl* tree = base->GetComponent<cocoaControl>();
    if (!tree) {
        engine::Log::Warningf("GardenMgr: tree base {} has no cocoaControl", base->Path());
        // An empty handle keeps the indexes of both lists matched; TreeOf then returns null for
        // this tree.
        cocoaControls.emplace_back(nullptr);
        return;
    }
    tree->OnStart(active, money, n);
    cocoaControls.emplace_back(tree);
}

void GardenMgr::AddEmployObj() {
    // Counted before the signal, so a listener that reads openFarmerSlots sees the new slot.
    ++openFarmerSlots;
    FarmerSlotOpened.Emit();
}

bool GardenMgr::FirstGetCocoa() const {
    const cocoaControl* first = TreeOf(1);
    return first && first->nowBoxNumTrue > 0;
}

cocoaControl* GardenMgr::TreeOf(int bh) const {
    const int index = bh - 1;
    if (index < 0 || index >= static_cast<int>(cocoaControls.size())) return nullptr;
    return cocoaControls[static_cast<size_t>(index)].Get();
}

engine::Node* GardenMgr::GetMoreCocoasTree(int bh) const {
    cocoaControl* tree = TreeOf(bh);
    return tree && tree->isUnlock && !tree->isFull ? tree->GetNode() : nullptr;
}

// isFull turns true when the last pod takes off, so the box can be offered while pods are still in
// the air. From then on GetMoreCocoasTree returns null for the same farmer.
engine::Node* GardenMgr::GetMoreCocoasBox(int bh) const {
    cocoaControl* tree = TreeOf(bh);
    return tree && tree->isFull ? tree->Box.Get() : nullptr;
}
