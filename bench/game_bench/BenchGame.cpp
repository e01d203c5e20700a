/*
 * Boots the game into a scene on the caller's store and advances it in fixed steps. Walks are
 * played through pointer input: a path is split into corners, and each is reached by dragging the
 * joystick while whole game frames run. The store must outlive this object, which detaches it from
 * LocalSave on destruction.
 */
#include "BenchGame.h"

#include <vector>

#include "app/GameBoot.h"
#include "engine/core/InputState.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/ui/UiSystem.h"
#include "framework/LocalSave.h"
#include "hud/KeyboardJoystick.h"
#include "player/PlayerMgr.h"

BenchGame::BenchGame(engine::MemoryStore& store) {
    engine::Log::SetLevel("warn");
    engine::Random::Seed(1);
    scene_ = std::make_unique<engine::Scene>();
    scene_->GetOrAddSystem<engine::InputState>();
    scene_->GetOrAddSystem<engine::UiSystem>();
    GameBoot::Install(*scene_, store);
    scene_->Step(FrameSeconds);  // start-up
}

BenchGame::~BenchGame() {
    // The scene goes first, so that objects being torn down still find a store behind LocalSave.
    scene_.reset();  // with the game object it owns
    LocalSave::SetStore(nullptr);
}

void BenchGame::Frame() {
    scene_->Step(FrameSeconds);
}

bool BenchGame::WalkAlongPath(glm::vec3 target) {
    engine::Node* player = PlayerMgr::Instance().Player.Get();
    auto* nav = scene_->GetSystem<engine::NavMeshWorld>();
    std::vector<glm::vec3> corners;
    if (!player || !nav ||
        nav->FindPath(player->Position(), target, 1.0f, corners) != engine::NavMeshWorld::PathResult::Found)
        return WalkTo(target);
    // The first corner not reached ends the walk; later corners are not tried.
    for (const glm::vec3& corner : corners)
        if (!WalkTo(corner)) return false;
    return true;
}

bool BenchGame::WalkTo(glm::vec3 target) {
    auto& input = scene_->GetOrAddSystem<engine::InputState>();
    const glm::vec2 anchor = KeyboardJoystick::Anchor(input.screenSize);
    input.PushPointer({engine::PointerPhase::Down, anchor});
    bool arrived = false;
    for (int frame = 0; frame < 30 * 60 && !arrived; ++frame) {
        engine::Node* player = PlayerMgr::Instance().Player.Get();
        if (!player) break;
        const glm::vec3 p = player->Position();
        const glm::vec2 d(target.x - p.x, target.z - p.z);
        // Checked before the division below, so a player already on the target never gives a zero
        // length.
        if (glm::length(d) <= 0.4f) {
            arrived = true;
            break;
        }
        const glm::vec2 unit = d / glm::length(d);
        // World z runs against screen y: from (0, 0) to x 3, z 4 the unit is (0.6, 0.8) and the
        // pointer sits at (24, -32) from the anchor.
        input.PushPointer({engine::PointerPhase::Move, anchor + glm::vec2(unit.x, -unit.y) * 40.0f});
        Frame();
    }
    // Released on failure too, with one more frame to take it in, so the next walk starts from a
    // fresh press.
    input.PushPointer({engine::PointerPhase::Up, anchor});
    Frame();
    if (!arrived && PlayerMgr::Instance().Player.Get()) {
        const glm::vec3 p = PlayerMgr::Instance().Player.Get()->Position();
        engine::Log::Errorf("walk to ({}, {}) stopped at ({}, {})", target.x, target.z, p.x, p.z);
    }
    return arrived;
}
