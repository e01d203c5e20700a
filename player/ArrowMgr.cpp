#include "player/ArrowMgr.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/LevelMgr.h"
#include "framework/LocalSave.h"
#include "framework/ObjectPool.h"
#include "framework/WorldKey.h"

void ArrowMgr::Init() {
    m_endnow = LocalSave::GetBool(WorldKey::Of(ENDNOW), false);
    num = 0;
    numnow = 0;
    if (engine::Scene* scene = engine::Scene::Current()) ArrowF = scene->CreateNode("ArrowF");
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
    while (num < StepCount && StepPassed && StepPassed(num)) ++num;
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
    ArrowSum.clear();
    num = 0;
    numnow = 0;
}

void ArrowMgr::endnow(bool value) {
    m_endnow = value;
    LocalSave::SetBool(WorldKey::Of(ENDNOW), value);
}

void ArrowMgr::PlayerStep(engine::Node* arrow) {
    if (IsEnd()) return;
    ArrowBh();
    const size_t s = static_cast<size_t>(numnow);
    if (IsEnd()) {
        if (arrow) arrow->SetActive(false);
        endnow(true);
        return;
    }
    const engine::Node* marker = ArrowSum[s].Get();
    if (!arrow || !marker) {
        if (arrow) arrow->SetActive(false);
        return;
    }
    // The arrow floats over the head and the markers stand on the ground: nearness and the
    // pointing are both taken in the ground plane, so the arrow stays level and readable.
    const glm::vec3 from = arrow->Position();
    const glm::vec3 to(marker->Position().x, from.y, marker->Position().z);
    if (glm::distance(from, to) < NearDistance) {
        arrow->SetActive(false);
        return;
    }
    arrow->SetActive(true);
    if (pointed_.Get() == arrow && arrow->TransformVersion() == pointedVersion_ && to == pointedAt_) return;
    arrow->LookAt(to);
    arrow->WorldMatrix();  // clean now: any later move of the arrow or above it bumps the version
    pointed_ = engine::Handle<engine::Node>(arrow);
    pointedVersion_ = arrow->TransformVersion();
    pointedAt_ = to;
}
