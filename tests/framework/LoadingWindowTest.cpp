/*
 * Sends progress to the loading window while it is open and again once it is closed, and checks
 * that the second value is ignored. The window pointer is read after CloseWindow, so closing must
 * leave the object alive.
 */
#include "framework/LoadingWindow.h"

#include <gtest/gtest.h>

#include "framework/Send.h"
#include "framework/WindowMgr.h"
#include "support/FreshGame.h"

namespace {

class LoadingWindowTest : public FreshGame {};

TEST_F(LoadingWindowTest, FollowsTheLoadingProgressOnlyWhileOpen) {
    WindowMgr::Instance().OpenWindow("LoadingWindow");
    LoadingWindow* window = LoadingWindow::Instance();
    ASSERT_NE(window, nullptr);
    Send::SendMsg<SendType::LoadingProgress>({.progress = 0.5f});
    EXPECT_FLOAT_EQ(window->progress, 0.5f);
    WindowMgr::Instance().CloseWindow("LoadingWindow");
    Send::SendMsg<SendType::LoadingProgress>({.progress = 1.0f});
    EXPECT_FLOAT_EQ(window->progress, 0.5f);
}

}  // namespace
