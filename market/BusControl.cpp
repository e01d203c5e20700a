#include "market/BusControl.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"
#include "framework/ObjectPool.h"
#include "market/CustomerMgr.h"
#include "market/MarketMgr.h"
#include "player/ArrowMgr.h"
#include "player/CameraMgr.h"

CL_REGISTER_COMPONENT(BusControl);

namespace {
constexpr const char* kOnceAdd = "OnceAdd";
}

BusControl::BusControl() {
    BindMethod(kOnceAdd, [this] { OnceAdd(); });
}

void BusControl::Awake() {
    Pos = GetNode()->Find("Pos");
    if (!Pos) engine::Log::Warningf("BusControl: {} has no drop point \"Pos\"", GetNode()->Path());
}

void BusControl::OnStart() {
    GetNode()->SetPosition(StartPos);
    nownum = 0;
    waited = 0.0f;
    nowNumMax = MarketMgr::Instance().GetDisplayNewestNum();
    // The player watched an advertisement for these riders: the edge pointer shows the way.
    ArrowMgr::Instance().CallIn(GetNode());
    engine::Handle<BusControl> self(this);
    engine::Tween::Move(GetNode(), EndPos, DriveSeconds).SetEase(engine::Ease::Linear).OnComplete([self] {
        BusControl* bus = self.Get();
        if (!bus) return;
        // The riders getting off are the reward the player watched an advertisement for.
        const engine::Node* drop = bus->Pos.Get();
        CameraMgr::Instance().GlanceAt(drop ? drop->Position() : bus->GetNode()->Position(), GlanceSeconds);
        bus->AddCus();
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
    if (!CustomerMgr::Instance().AddCustomer(kind, at)) {
        // The crowd is as full as it may be: the rider stays aboard until someone leaves.
        waited += DropRate;
        if (waited < MaxWaitSeconds) return;
        engine::Log::Infof("BusControl: no room in the market for {} riders, the bus leaves with them",
                           Passengers - nownum);
        CancelInvoke();
        RecBack();
        return;
    }
    waited = 0.0f;
    ++nownum;
}

void BusControl::RecBack() {
    // The riders are off: nothing more to show the player.
    ArrowMgr::Instance().CallOut(GetNode());
    engine::Handle<BusControl> self(this);
    engine::Tween::Move(GetNode(), RecPos, DriveSeconds).SetEase(engine::Ease::Linear).OnComplete([self] {
        if (BusControl* bus = self.Get()) bus->RecThis();
    });
}

void BusControl::RecThis() {
    ObjectPool::Instance().Recycle(GetNode(), true);
}
