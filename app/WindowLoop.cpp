#include "app/WindowLoop.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/InputState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Screenshot.h"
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
    const glm::vec2 size = ViewportSize();
    ui_.clear();
    if (auto* ui = scene.GetSystem<engine::UiSystem>()) ui->BuildDrawList(ui_, size);
    builder_.Build(scene, size, ui_, frame_);
    const engine::Viewport viewport = window_->GameViewport();
    const glm::ivec2 drawable = window_->DrawableSize();
    renderer_->Draw(frame_, viewport, drawable);
    const bool written = screenshotPath.empty() ||
                         engine::Screenshot::Save(window_->Gl(), viewport, drawable.y, screenshotPath);
    if (screenshotRequested_) {
        screenshotRequested_ = false;
        const std::string path = engine::Screenshot::NextPath(screenshotFolder_);
        if (engine::Screenshot::Save(window_->Gl(), viewport, drawable.y, path))
            engine::Log::Infof("screenshot written to {}", path);
    }
    window_->Swap();
    return written;
}

}  // namespace app
