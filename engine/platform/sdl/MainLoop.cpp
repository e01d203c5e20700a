#include "engine/platform/MainLoop.h"

#include <chrono>
#include <csignal>
#include <thread>

namespace engine {
namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

void OnStopSignal(int) {
    g_stopRequested = 1;
}

/// Ends the run at the next frame boundary on Ctrl+C or a polite kill, so the caller's
/// summary is printed and the save closed cleanly; restores the previous handlers when done.
class StopOnSignal {
public:
    StopOnSignal() {
        g_stopRequested = 0;
        previousInt_ = std::signal(SIGINT, OnStopSignal);
        previousTerm_ = std::signal(SIGTERM, OnStopSignal);
    }
    ~StopOnSignal() {
        std::signal(SIGINT, previousInt_);
        std::signal(SIGTERM, previousTerm_);
    }
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

private:
    void (*previousInt_)(int) = SIG_DFL;
    void (*previousTerm_)(int) = SIG_DFL;
};

}  // namespace

int MainLoop::Run(std::function<bool()> frame, std::function<int()> finish, double minFrameSeconds) {
    const StopOnSignal stopOnSignal;
    const auto pace = std::chrono::duration<double>(minFrameSeconds > 0.0 ? minFrameSeconds : 0.0);
    while (!g_stopRequested) {
        const auto start = std::chrono::steady_clock::now();
        if (!frame()) break;
        if (pace.count() > 0.0)
            std::this_thread::sleep_until(
                start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(pace));
    }
    return finish();
}

void MainLoop::RequestStop() {
    g_stopRequested = 1;
}

bool MainLoop::StopRequested() {
    return g_stopRequested != 0;
}

}  // namespace engine
