/*
 * Drives the main loop with small lambdas that count their calls, to pin down how a run ends: the
 * frame callback returns false, a stop is requested, or SIGTERM arrives. The stop request is
 * shared through static calls, so one test also checks that it does not carry over into the next
 * run.
 */
#include "engine/platform/MainLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

namespace engine {
namespace {

TEST(MainLoopTest, PlaysFramesUntilOneSaysTheRunIsOverThenReturnsWhatFinishReturns) {
    int frames = 0;
    int finished = 0;
    // The comma expression counts the call and still yields 7, so the exit code can only have come
    // from finish.
    const int code = MainLoop::Run([&] { return ++frames < 3; }, [&] { return ++finished, 7; }, 0.0);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(code, 7);
}

TEST(MainLoopTest, AStopRequestedDuringAFrameEndsTheRunBeforeTheNextFrame) {
    int frames = 0;
    const int code = MainLoop::Run(
        [&] {
            if (++frames == 2) MainLoop::RequestStop();
            return true;
        },
        [] { return 0; }, 0.0);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(MainLoop::StopRequested());
}

TEST(MainLoopTest, SigtermDuringARunIsAPoliteStopAndTheNextRunStartsAfresh) {
    int frames = 0;
    MainLoop::Run(
        [&] {
            // raise returns after the signal handler has run, so the stop is already pending when
            // this frame returns true.
            if (++frames == 1) std::raise(SIGTERM);
            return true;
        },
        [] { return 0; }, 0.0);
    EXPECT_EQ(frames, 1);
    // A stop belongs to the run it was asked of.
    int later = 0;
    MainLoop::Run([&] { return ++later < 2; }, [] { return 0; }, 0.0);
    EXPECT_EQ(later, 2);
}

TEST(MainLoopTest, APacedLoopSpendsAtLeastThePaceOnEachFrame) {
    int frames = 0;
    const auto start = std::chrono::steady_clock::now();
    MainLoop::Run([&] { return ++frames < 3; }, [] { return 0; }, 0.01);
    // Two full frames were paced (the last one ended the run before its wait).
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

}  // namespace
}  // namespace engine
