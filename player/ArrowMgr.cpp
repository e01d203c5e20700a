#include "player/ArrowMgr.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshWorld.h"
#include "framework/LevelMgr.h"
#include "framework/LocalSave.h"
#include "framework/ObjectPool.h"
#include "framework/WorldKey.h"
#include "player/CameraMgr.h"
#include "player/EdgePointer.h"

void ArrowMgr::Init() {
    m_endnow = LocalSave::GetBool(WorldKey::Of(ENDNOW), false);
    num = 0;
    numnow = 0;
    glanced_ = false;
    pathValid_ = false;
    if (engine::Scene* scene = engine::Scene::Current()) ArrowF = scene->CreateNode("ArrowF");
    Pointer = ObjectPool::Instance().GetGO("Player", "EdgePointer", ArrowF.Get(), false);
    InitArrow();
}

void ArrowMgr::InitArrow() {
    ArrowSum.clear();
    const std::string asset = "Arrow/" + std::to_string(LevelMgr::Instance().level());
    engine::Node* set = ObjectPool::Instance().GetGO("MainRoad", asset, ArrowF.Get(), false);
    Arrow = set;
    if (!set) {
        // Without markers there is nothing to follow: the head arrow stays hidden and the
        // guide is not saved as finished (customers would start wanting any kind at once).
        engine::Log::Warningf("ArrowMgr: no guide markers (MainRoad/{}), the guide arrow is hidden", asset);
        return;
    }
    for (const auto& marker : set->Children()) ArrowSum.emplace_back(marker.get());
    if (m_endnow) UnActive();
}

void ArrowMgr::ArrowBh() {
    const int before = num;
    while (num < StepCount && stepPassed_ && stepPassed_(num)) ++num;
    if (num != before) engine::Log::Infof("ArrowMgr: guide step {} of {}", num, StepCount);
    numnow = num;
    const int shown = num < static_cast<int>(ArrowSum.size()) ? num : -1;
    for (int i = 0; i < static_cast<int>(ArrowSum.size()); ++i)
        if (engine::Node* marker = ArrowSum[static_cast<size_t>(i)].Get()) marker->SetActive(i == shown);
}

bool ArrowMgr::IsEnd() const {
    return m_endnow || numnow >= static_cast<int>(ArrowSum.size());
}

void ArrowMgr::UnActive() {
    for (const auto& h : ArrowSum)
        if (engine::Node* marker = h.Get()) marker->SetActive(false);
}

void ArrowMgr::Clear() {
    if (engine::Node* root = ArrowF.Get()) root->Destroy();
    ArrowF.Reset();
    Arrow.Reset();
    Pointer.Reset();
    callTarget.Reset();
    ArrowSum.clear();
    num = 0;
    numnow = 0;
    pathValid_ = false;
}

engine::Node* ArrowMgr::Target() const {
    if (IsEnd() || numnow < 0 || numnow >= static_cast<int>(ArrowSum.size())) return nullptr;
    engine::Node* marker = ArrowSum[static_cast<size_t>(numnow)].Get();
    return marker && marker->ActiveInHierarchy() ? marker : nullptr;
}

glm::vec3 ArrowMgr::NextCorner(const glm::vec3& from, const glm::vec3& marker) {
    const glm::vec3 goal(marker.x, from.y, marker.z);
    engine::Scene* scene = engine::Scene::Current();
    const auto* nav = scene ? scene->GetSystem<engine::NavMeshWorld>() : nullptr;
    if (!nav || !nav->IsBaked()) return goal;
    const glm::vec3 feet(from.x, marker.y, from.z);
    const bool moved =
        glm::distance(glm::vec2(feet.x, feet.z), glm::vec2(pathFrom_.x, pathFrom_.z)) > RepathDistance;
    if (!pathValid_ || moved || pathTo_ != marker) {
        // A marker off the mesh (a ring on a pad inside a fence line) still counts: the walk
        // ends at the nearest reachable point, which is where the player has to go anyway.
        constexpr float kSnap = 3.0f;
        pathValid_ = nav->FindPath(feet, marker, kSnap, corners_) == engine::NavMeshWorld::PathResult::Found;
        pathFrom_ = feet;
        pathTo_ = marker;
    }
    if (!pathValid_) return goal;
    // Corners closer than this are underfoot: pointing at them would make the arrow spin.
    constexpr float kUnderfoot = 0.6f;
    for (const glm::vec3& c : corners_)
        if (glm::distance(glm::vec2(c.x, c.z), glm::vec2(feet.x, feet.z)) > kUnderfoot)
            return glm::vec3(c.x, from.y, c.z);
    return goal;
}

void ArrowMgr::endnow(bool value) {
    m_endnow = value;
    LocalSave::SetBool(WorldKey::Of(ENDNOW), value);
}

void ArrowMgr::AimPointer() {
    engine::Node* pointer = Pointer.Get();
    auto* edge = pointer ? pointer->GetComponent<EdgePointer>() : nullptr;
    if (!edge) return;
    engine::Node* called = callTarget.Get();
    edge->target = called && called->ActiveInHierarchy() ? called : Target();
}

void ArrowMgr::PlayerStep(engine::Node* arrow) {
    if (IsEnd()) {
        AimPointer();
        return;
    }
    ArrowBh();
    AimPointer();
    const size_t s = static_cast<size_t>(numnow);
    if (IsEnd()) {
        if (arrow) arrow->SetActive(false);
        endnow(true);
        return;
    }
    engine::Node* marker = ArrowSum[s].Get();
    if (!arrow || !marker) {
        if (arrow) arrow->SetActive(false);
        return;
    }
    // The arrow floats over the head and the markers stand on the ground: nearness and the
    // pointing are both taken in the ground plane, so the arrow stays level and readable.
    const glm::vec3 from = arrow->Position();
    const glm::vec3 at(marker->Position().x, from.y, marker->Position().z);
    if (!glanced_) {
        glanced_ = true;
        // A new world opens on its first goal when that lies off the opening screen.
        if (glm::distance(from, at) > GlanceDistance)
            CameraMgr::Instance().GlanceAt(marker->Position(), GlanceSeconds);
    }
    if (glm::distance(from, at) < NearDistance) {
        arrow->SetActive(false);
        return;
    }
    const glm::vec3 to = NextCorner(from, marker->Position());
    arrow->SetActive(true);
    arrow->LookAt(to);
    pointedAt_ = to;
}
