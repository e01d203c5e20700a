#pragma once
#include <glm/glm.hpp>

#include "engine/core/LifeToken.h"
#include "engine/core/Node.h"
#include "framework/Singleton.h"

namespace engine {
class Camera;
}

/// The following camera: keeps a fixed offset from the player with exponential smoothing, or
/// for a while looks at another object from half that distance.
class CameraMgr : public Singleton<CameraMgr> {
public:
    /// Share of the remaining gap closed per second (clamped to the whole gap per frame).
    static constexpr float DefaultSmoothing = 5.0f;

    engine::Handle<engine::Node> CameraF;
    /// The camera rig (pool "Player"/"camPos").
    engine::Handle<engine::Node> Camera;
    /// Player position - camera position, measured when the camera is set up.
    glm::vec3 Dir{0.0f};
    bool isOther = false;
    engine::Handle<engine::Node> nowOther;
    float timeLong = 0.0f;
    float nowTime = 0.0f;
    float smoothing = DefaultSmoothing;
    glm::vec3 targetCamPos{0.0f};

    void Init();
    void InitCamera();
    /// Looks at `ObjectGo` for `_timeLong` seconds, then returns to the player.
    void MoveToOther(engine::Node* ObjectGo, float _timeLong);
    void MoveToPlayer();
    /// Looks at a point for `seconds` framed as the player is framed (from the usual distance,
    /// not half of it: a glance that shows where something is among its neighbours), through a
    /// mark "LookMark" under `CameraF` placed so that the look-at's half offset lands there.
    void GlanceAt(const glm::vec3& point, float seconds);
    /// After-frame step, driven by Launch.
    void OnLateUpdate();
    void Clear();
    /// Trees, machines and shelves between the camera and the player are drawn see-through.
    void KeepPlayerInSight();
    /// The lens under the rig (null without a rig), found once per rig: what every view that
    /// projects onto the screen asks for each frame (a search of the scene costs tens of
    /// microseconds in a grown world).
    engine::Camera* Lens();
    void InitMsg() {}
    void ClearMsg() {}

private:
    engine::Handle<engine::Camera> lens_;
};
