/*
 * Moves a camera rig towards a target point recomputed each frame, either the player's position or
 * another node's, offset by Dir. InitCamera fetches the rig and measures Dir, so the player must
 * already be placed by then. MoveToOther and GlanceAt only set state; OnLateUpdate does the moving
 * and ends the look when its time is up.
 */
#include "player/CameraMgr.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "framework/LevelMgr.h"
#include "framework/ObjectPool.h"
#include "player/PlayerMgr.h"

void CameraMgr::Init() {
    if (!CameraF) {
        if (engine::Scene* scene = engine::Scene::Current()) CameraF = scene->CreateNode("CameraF");
    }
    InitCamera();
}

void CameraMgr::InitCamera() {
    engine::Node* rig = ObjectPool::Instance().GetGO("Player", "camPos", CameraF.Get(), false);
    Camera = rig;
    if (!rig) {
        engine::Log::Error("CameraMgr: no camera rig (Player/camPos)");
        return;
    }
    const int world = LevelMgr::Instance().level();
    if (world == 0 || world == 1) rig->SetPosition(glm::vec3(0.0f, 11.0f, -30.0f));
    // Measured after the rig has been placed, since this offset frames every later view. A rig at
    // (0, 11, -30) and a player at the origin give (0, -11, 30).
    if (engine::Node* player = PlayerMgr::Instance().Player.Get()) Dir = player->Position() - rig->Position();
    KeepPlayerInSight();
}

void CameraMgr::MoveToOther(engine::Node* ObjectGo, float _timeLong) {
    nowOther = ObjectGo;
    timeLong = _timeLong;
    isOther = true;
}

void CameraMgr::GlanceAt(const glm::vec3& point, float seconds) {
    engine::Node* root = CameraF.Get();
    if (!root) return;
    engine::Node* mark = root->Find("LookMark");
    if (!mark) mark = root->CreateChild("LookMark");
    // OnLateUpdate takes off another half of Dir, so the camera heads for point - Dir. With Dir
    // (0, -11, 30) the mark sits at point + (0, 5.5, -15) and the camera goes to point + (0, 11,
    // -30).
    mark->SetPosition(point - Dir * 0.5f);
    MoveToOther(mark, seconds);
}

void CameraMgr::MoveToPlayer() {
    isOther = false;
    nowTime = 0.0f;
}

void CameraMgr::OnLateUpdate() {
    engine::Node* player = PlayerMgr::Instance().Player.Get();
    engine::Node* cam = Camera.Get();
    if (!player || !cam) return;
    engine::Scene* scene = cam->GetScene();
    const float dt = scene ? scene->Time().deltaTime : 0.0f;
    engine::Node* other = nowOther.Get();
    if (isOther && other) {
        targetCamPos = other->Position() - Dir * 0.5f;
        if (nowTime < timeLong) {
            nowTime += dt;
        } else {
            isOther = false;
            nowTime = 0.0f;
        }
    } else {
        // An object destroyed while being looked at hands the camera back to the player.
        if (isOther) MoveToPlayer();
        targetCamPos = player->Position() - Dir;
    }
    KeepPlayerInSight();
    // At 0.02 s a frame this closes a tenth of the gap; from 0.2 s up the clamp closes all of it,
    // so a long frame can't overshoot.
    const float k = std::clamp(smoothing * dt, 0.0f, 1.0f);
    const glm::vec3 p = cam->Position();
    cam->SetPosition(p + (targetCamPos - p) * k);
}

engine::Camera* CameraMgr::Lens() {
    engine::Node* rig = Camera.Get();
    engine::Camera* lens = lens_.Get();
    if (!rig) return nullptr;
    // The cached lens counts only while it hangs under the current rig; a new rig forces a fresh
    // search.
    if (!lens || !lens->GetNode()->IsChildOf(rig)) {
        lens = rig->GetComponentInChildren<engine::Camera>();
        lens_ = lens ? engine::Handle<engine::Camera>(lens) : engine::Handle<engine::Camera>();
    }
    return lens;
}

void CameraMgr::KeepPlayerInSight() {
    engine::Camera* lens = Lens();
    engine::Node* player = PlayerMgr::Instance().Player.Get();
    if (lens && lens->keepInSight.Get() != player) lens->keepInSight = engine::Handle<engine::Node>(player);
}

void CameraMgr::Clear() {
    nowTime = 0.0f;
    isOther = false;
    if (engine::Node* root = CameraF.Get()) root->Destroy();
    CameraF.Reset();
    Camera.Reset();
    lens_.Reset();
}
