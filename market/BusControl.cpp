#include "market/BusControl.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "framework/ObjectPool.h"
#include "market/CustomerMgr.h"
#include "market/MarketMgr.h"

CL_REGISTER_COMPONENT(BusControl);

namespace {
constexpr const char* kOnceAdd = "OnceAdd";
}

BusControl::BusControl() {
    BindMethod(kOnceAdd, [this] { OnceAdd(); });
}

void BusControl::Load(const nlohmann::json& params) {
    (void)params;
}

void BusControl::Awake() {
    Pos = GetNode()->Find("Pos");
    if (!Pos) engine::Log::Warningf("BusControl: {} has no drop point \"Pos\"", GetNode()->Path());
}

void BusControl::OnStart() {
    GetNode()->SetPosition(StartPos);
    nownum = 0;
    nowNumMax = MarketMgr::Instance().GetDisplayNewestNum();
    engine::Handle<BusControl> self(this);
    engine::Tween::Move(GetNode(), EndPos, DriveSeconds).SetEase(engine::Ease::Linear).OnComplete([self] {
        if (BusControl* bus = self.Get()) bus->AddCus();
    });
}

void BusControl::AddCus() {
    InvokeRepeating(kOnceAdd, FirstDrop, DropRate);
}

void BusControl::OnceAdd() {
    if (nownum >= Passengers) {
        CancelInvoke();
        RecBack();
        return;
    }
    const int newest = MarketMgr::Instance().GetDisplayNewestNum();
    nowNumMax = newest;
    const int kind = engine::Random::Range(1, newest + 2);
    const glm::vec3 at = Pos ? Pos->Position() : GetNode()->Position();
    CustomerMgr::Instance().AddCustomer(kind, at);
    ++nownum;
}

void BusControl::RecBack() {
    engine::Handle<BusControl> self(this);
    engine::Tween::Move(GetNode(), RecPos, DriveSeconds).SetEase(engine::Ease::Linear).OnComplete([self] {
        if (BusControl* bus = self.Get()) bus->RecThis();
    });
}

void BusControl::RecThis() {
    ObjectPool::Instance().Recycle(GetNode(), true);
}
