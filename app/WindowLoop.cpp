#include "app/WindowLoop.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "engine/core/InputState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Screenshot.h"
#include "engine/platform/DriverAllocations.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/Window.h"
#include "engine/ui/UiSystem.h"

namespace app {

std::unique_ptr<WindowLoop> WindowLoop::Open(int width, int height, std::string* error) {
    std::unique_ptr<WindowLoop> loop(new WindowLoop());
    engine::WindowOptions options;
    options.size = {width, height};
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    loop->offscreen_ = driver && std::strcmp(driver, "offscreen") == 0;
#if defined(__linux__)
    // With neither an X nor a Wayland display named there is nothing to try (and the Wayland
    // client library would complain on the console): go offscreen at once.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!driver && (!x11 || !*x11) && (!wayland || !*wayland)) {
        engine::Window::UseOffscreenDriver();
        loop->offscreen_ = true;
    }
#endif
    options.hidden = loop->offscreen_;
    std::string reason;
    loop->window_ = engine::Window::Create(options, &reason);
    if (!loop->window_ && !loop->offscreen_) {
        engine::Log::Warningf("no display ({}): drawing offscreen", reason);
        engine::Window::UseOffscreenDriver();
        loop->offscreen_ = true;
        options.hidden = true;
        loop->window_ = engine::Window::Create(options, &reason);
    }
    if (!loop->window_) {
        if (error) *error = "cannot open a window or an offscreen surface: " + reason;
        return nullptr;
    }
    // SDL may settle on its offscreen driver by itself when no display answers.
    loop->offscreen_ = loop->offscreen_ || loop->window_->IsOffscreen();
    loop->font_ = engine::FontAtlas::Load("", &reason);
    if (!loop->font_) {
        if (error) *error = "no font: " + reason;
        return nullptr;
    }
    if (!loop->StartRenderer(&reason)) {
        if (error) *error = "cannot start the renderer: " + reason;
        return nullptr;
    }
    loop->builder_.SetFont(loop->font_.get());
    return loop;
}

bool WindowLoop::StartRenderer(std::string* error) {
    renderer_.reset();
    // A lost context leaves its loss (or a refused deletion) in the error flags, which the
    // renderer's set-up would take for its own.
    for (int i = 0; i < 8 && window_->Gl().GetError() != engine::gl::NoError; ++i) {
    }
    renderer_ = engine::Renderer::Create(window_->Gl(), window_->ShaderHeader(), font_.get(), error);
    return renderer_ != nullptr;
}

WindowLoop::~WindowLoop() {
    if (frameInFlight_) window_->Gl().DeleteSync(frameInFlight_);
    renderer_.reset();  // GL objects go while the context lives
}

glm::vec2 WindowLoop::ViewportSize() const {
    return glm::vec2(window_->GameViewport().size);
}

glm::vec2 WindowLoop::WindowToViewport(glm::vec2 windowPoint) const {
    return engine::Letterbox::WindowToViewport(windowPoint, window_->Size(), window_->DrawableSize(),
                                               window_->GameViewport());
}

FrameResult WindowLoop::PollInput(engine::Scene& scene) {
    auto& input = scene.GetOrAddSystem<engine::InputState>();
    if (!events_) events_ = std::make_unique<engine::PlatformEvents>(input, scene.Time());
    const engine::PlatformRequests requests = events_->Poll(*window_);
    // The renderer's GL objects die with a lost context; letting them go at once, while the
    // context is lost, makes their deletion a silent no-op instead of an error afterwards.
    if (requests.contextLost && !requests.contextRestored) renderer_.reset();
    if (requests.contextLost) frameInFlight_ = nullptr;  // the fence went with the context
    if (requests.contextRestored) {
        // The old GL objects went with the lost context: build the renderer again.
        std::string reason;
        if (StartRenderer(&reason))
            engine::Log::Info("drawing context restored: the game draws again");
        else
            engine::Log::Errorf("drawing context restored but the renderer cannot start: {}", reason);
    }
    input.screenSize = ViewportSize();
    screenshotRequested_ = screenshotRequested_ || requests.screenshot;
    return {requests.quit, requests.screenshot};
}

bool WindowLoop::Draw(engine::Scene& scene, const std::string& screenshotPath) {
    // While the context is lost the game plays on undrawn; a picture asked for now cannot be had.
    if (window_->ContextLost() || !renderer_) return screenshotPath.empty();
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const glm::vec2 size = ViewportSize();
    ui_.clear();
    if (auto* ui = scene.GetSystem<engine::UiSystem>()) ui->BuildDrawList(ui_, size);
    builder_.Build(scene, size, ui_, frame_);
    const auto built = Clock::now();
    const engine::Viewport viewport = window_->GameViewport();
    const glm::ivec2 drawable = window_->DrawableSize();
    renderer_->Draw(frame_, viewport, drawable);
    auto submitted = Clock::now();
    const bool written = screenshotPath.empty() ||
                         engine::Screenshot::Save(window_->Gl(), viewport, drawable.y, screenshotPath);
    if (screenshotRequested_) {
        screenshotRequested_ = false;
        const std::string path = engine::Screenshot::NextPath(screenshotFolder_);
        if (engine::Screenshot::Save(window_->Gl(), viewport, drawable.y, path))
            engine::Log::Infof("screenshot written to {}", path);
    }
    const auto swapStart = Clock::now();
    window_->Swap();
    // Nothing paces an offscreen surface: unless frames are waited for, a software driver
    // takes them faster than it draws them and holds on to every one (about 1 MB a frame).
    // One frame may be in flight while the next is built, as a display's swap allows.
    if (offscreen_) {
        const engine::DriverAllocations driverScope;
        const engine::GlFunctions& gl = window_->Gl();
        if (frameInFlight_) {
            gl.ClientWaitSync(frameInFlight_, engine::gl::SyncFlushCommandsBit, engine::gl::TimeoutIgnored);
            gl.DeleteSync(frameInFlight_);
        }
        frameInFlight_ = gl.FenceSync(engine::gl::SyncGpuCommandsComplete, 0);
    }
    // Screenshots are left out of the submit time: they are the caller's extra.
    submitted += Clock::now() - swapStart;
    lastDraw_.drawCalls = renderer_->LastDrawCalls();
    lastDraw_.triangles = frame_.TriangleCount();
    lastDraw_.instances = frame_.MeshInstanceCount();
    lastDraw_.buildSeconds = std::chrono::duration<double>(built - start).count();
    lastDraw_.submitSeconds = std::chrono::duration<double>(submitted - built).count();
    return written;
}

}  // namespace app
