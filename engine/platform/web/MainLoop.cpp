// The browser's main loop: one game frame per animation frame, then the page's after-frame
// step (flushing saves that changed into IndexedDB, the loading screen); see WebPage.js.
#include "engine/platform/MainLoop.h"

#include <emscripten.h>

#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<int()> finish;
    bool stopRequested = false;
};

Loop& TheLoop() {
    static Loop loop;
    return loop;
}

void End() {
    Loop& loop = TheLoop();
    emscripten_cancel_main_loop();
    const int code = loop.finish ? loop.finish() : 0;
    loop.frame = nullptr;
    loop.finish = nullptr;
    Log::Infof("the game has ended (exit code {})", code);
    EM_ASM(
        {
            if (Module.cocoaAfterRun) Module.cocoaAfterRun($0);
        },
        code);
}

void Tick() {
    Loop& loop = TheLoop();
    if (loop.stopRequested || !loop.frame || !loop.frame()) {
        End();
        return;
    }
    EM_ASM({
        if (Module.cocoaAfterFrame) Module.cocoaAfterFrame();
    });
}

}  // namespace

int MainLoop::Run(std::function<bool()> frame, std::function<int()> finish, double) {
    Loop& loop = TheLoop();
    loop.frame = std::move(frame);
    loop.finish = std::move(finish);
    loop.stopRequested = false;
    // Frames come at the display's rate (fps 0: requestAnimationFrame); this call returns.
    emscripten_set_main_loop(Tick, 0, 0);
    return Scheduled;
}

void MainLoop::RequestStop() {
    TheLoop().stopRequested = true;
}

bool MainLoop::StopRequested() {
    return TheLoop().stopRequested;
}

}  // namespace engine

/// For the page's script (tests, tools): ends the run before the next frame, as Ctrl+C does on
/// the desktop; the run writes what it was asked to and closes the save.
extern "C" EMSCRIPTEN_KEEPALIVE void cocoaloop_request_stop() {
    engine::MainLoop::RequestStop();
}
