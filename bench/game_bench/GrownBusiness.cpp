/*
 * Runs a prepared save until the business is busy, then keeps it so. Frames use up cocoa,
 * customers and the workers' wakefulness; Fill restores all three, so it has to be called again as
 * frames pass. The counts are read from the game's own managers and staff panel.
 */
#include "GrownBusiness.h"

#include "factory/Factory0Control.h"
#include "factory/FactoryMgr.h"
#include "factory/PorterControl.h"
#include "garden/FarmerControl.h"
#include "hud/BattleWindow.h"
#include "market/CustomerMgr.h"
#include "player/SleepyWorker.h"
#include "tests/support/BusyMarketSave.h"

GrownBusiness::GrownBusiness() : game_(Store()) {
    // A minute of work: farmers at their trees, porters loaded, belts full, shoppers in.
    for (int i = 0; i < 3600; ++i) {
        game_.Frame();
        if (i % FramesPerTopUp == 0) Fill();
    }
    Fill();
}

void GrownBusiness::Fill() {
    if (Factory0Control* hall = FactoryMgr::Instance().factory0Control.Get())
        hall->cocoaNum(hall->cocoaNumMax);
    auto& customers = CustomerMgr::Instance();
    // Counts up from the live number, so the loop ends whatever AddCustomer does; the first
    // argument cycles 1 to 5, for example 3 when n is 7.
    for (int n = customers.LiveCount(); n < Crowd; ++n) customers.AddCustomer(1 + n % 5, {2.0f, 0.0f, 4.5f});
    WakeAll(game_.Scene().Root());
}

bool GrownBusiness::WalkTo(glm::vec3 target) {
    const bool arrived = game_.WalkAlongPath(target);
    // The walk runs many frames without a top-up, so one follows even when the target was not
    // reached.
    Fill();
    return arrived;
}

int GrownBusiness::Customers() {
    return CustomerMgr::Instance().LiveCount();
}

int GrownBusiness::Working(StaffKind kind) {
    const BattleWindow* hud = BattleWindow::Instance();
    const StaffPanel* staff = hud ? hud->staffPanel.Get() : nullptr;
    if (!staff) return 0;
    int n = 0;
    for (const auto& c : staff->Page(kind).controls) n += c && c->Lv() > 0 ? 1 : 0;
    return n;
}

void GrownBusiness::WakeAll(engine::Node& n) {
    if (auto* worker = n.GetComponent<SleepyWorker>(); worker && worker->IsAsleep()) worker->RemovedizzyFx();
    for (const auto& c : n.Children()) WakeAll(*c);
}

engine::MemoryStore& GrownBusiness::Store() {
    // Runs while game_ is being initialised, so store_ must already be constructed by then.
    SeedGrownBusiness(store_, 1000000);
    return store_;
}
