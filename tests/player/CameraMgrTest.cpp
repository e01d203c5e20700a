/*
 * Checks how the camera follows the player and how it leaves for another target and comes back.
 * Tests move the player or request a look, advance frames through Late, then compare the camera's
 * position with the target plus an offset. Frames of 0.25 s make it snap, so positions can be
 * computed exactly.
 */
#include "player/CameraMgr.h"

#include <gtest/gtest.h>

#include "support/PlayerWorld.h"

namespace {

class CameraMgrTest : public PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        ManagerManifest::InitOnly({"CameraMgr"});
    }
    engine::Node& Cam() { return *CameraMgr::Instance().Camera.Get(); }
    // The late update is called by hand after each step, so the camera sees where things ended up
    // in that frame.
    void Late(int n, float dt) {
        for (int i = 0; i < n; ++i) {
            scene->Step(dt);
            CameraMgr::Instance().OnLateUpdate();
        }
    }
};

TEST_F(CameraMgrTest, TheCameraKeepsItsOffsetAndClosesAShareOfTheGapEachFrame) {
    // Dir runs from camera to player: (0, 0, -21) minus (0, 11, -30).
    EXPECT_NEAR(glm::distance(CameraMgr::Instance().Dir, glm::vec3(0, -11, 9)), 0.0f, 1e-4f);
    Character().SetPosition(glm::vec3(6, 0, -21));
    Late(1, 1.0f / 60.0f);
    // The share is 5 * dt, here 5/60 of a 6 m gap, or 0.5 m. At 0.25 s it would be 1.25, more than
    // the whole gap.
    EXPECT_NEAR(Cam().Position().x, 6.0f * 5.0f / 60.0f, 1e-4f);
    Late(1, 0.25f);  // a long frame snaps to the target
    EXPECT_NEAR(glm::distance(Cam().Position(), glm::vec3(6, 11, -30)), 0.0f, 1e-4f);
}

TEST_F(CameraMgrTest, LookingAtAnotherObjectHoldsFromHalfTheDistanceThenReturns) {
    engine::Node* table = scene->CreateNode("table");
    table->SetPosition(glm::vec3(10, 0, 0));
    CameraMgr::Instance().MoveToOther(table, 2.0f);
    Late(2, 0.25f);
    // Half the usual offset: (10, 0, 0) plus (0, 5.5, -4.5).
    EXPECT_NEAR(glm::distance(Cam().Position(), glm::vec3(10, 5.5f, -4.5f)), 0.0f, 1e-4f);
    Late(6, 0.25f);  // 2 s in all
    EXPECT_TRUE(CameraMgr::Instance().isOther);
    Late(2, 0.25f);
    EXPECT_FALSE(CameraMgr::Instance().isOther);
    EXPECT_NEAR(glm::distance(Cam().Position(), glm::vec3(0, 11, -30)), 0.0f, 1e-4f);
}

TEST_F(CameraMgrTest, AGlanceAtAPointFramesItFromTheUsualDistanceThenReturns) {
    CameraMgr::Instance().GlanceAt(glm::vec3(-16, 0, -29), 1.0f);
    Late(2, 0.25f);
    EXPECT_NEAR(glm::distance(Cam().Position(), glm::vec3(-16, 11, -38)), 0.0f, 1e-4f);
    Late(6, 0.25f);
    EXPECT_FALSE(CameraMgr::Instance().isOther);
    EXPECT_NEAR(glm::distance(Cam().Position(), glm::vec3(0, 11, -30)), 0.0f, 1e-4f);
}

TEST_F(CameraMgrTest, AnObjectDestroyedWhileLookedAtHandsTheCameraBack) {
    engine::Node* table = scene->CreateNode("table");
    CameraMgr::Instance().MoveToOther(table, 5.0f);
    // Just 0.5 s of the 5 s hold passes below, so the return can come only from the destroyed
    // target.
    table->Destroy();
    Late(2, 0.25f);
    EXPECT_FALSE(CameraMgr::Instance().isOther);
    EXPECT_NEAR(glm::distance(Cam().Position(), glm::vec3(0, 11, -30)), 0.0f, 1e-4f);
}

}  // namespace
