/*
 * Sets up window, font and renderer in turn, each needing the one before, then turns a scene into
 * interface and draw lists and submits them through that renderer.
 */
#include "OffscreenDrawer.h"

#include <cstdlib>

#include "engine/platform/Letterbox.h"

OffscreenDrawer::OffscreenDrawer(glm::ivec2 size) {
    // Chosen before the window is created, because SDL settles on its video driver when video
    // starts.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) engine::Window::UseOffscreenDriver();
    engine::WindowOptions options;
    options.size = size;
    options.hidden = true;
    window_ = engine::Window::Create(options, &error_);
    font_ = window_ ? engine::FontAtlas::Load() : nullptr;
    if (window_ && !font_) error_ = "no font";
    if (font_)
        renderer_ = engine::Renderer::Create(window_->Gl(), window_->ShaderHeader(), font_.get(), &error_);
    // Made even after a failure, so `SetOptions` always has a builder; `Draw` needs `Ready` to be
    // true.
    builder_ = std::make_unique<engine::DrawListBuilder>(font_.get());
}

OffscreenDrawer::~OffscreenDrawer() {
    renderer_.reset();  // its GL objects go before the context
}

OffscreenDrawer::Drawn OffscreenDrawer::Draw(engine::Scene& scene,
                                             const std::function<void(engine::FrameDrawList&)>& edit) {
    const glm::ivec2 drawable = window_->DrawableSize();
    const engine::Viewport viewport = engine::Letterbox::Fit(drawable);
    const glm::vec2 size(viewport.size);
    ui_.clear();
    scene.GetOrAddSystem<engine::UiSystem>().BuildDrawList(ui_, size);
    builder_->Build(scene, size, ui_, frame_);
    if (edit) edit(frame_);
    renderer_->Draw(frame_, viewport, drawable);
    // GL queues its work, so without this wait a timer around `Draw` could miss much of the
    // drawing.
    window_->Gl().Finish();
    // Counted after `edit`, so triangles it removed are left out.
    return {renderer_->LastDrawCalls(), frame_.TriangleCount()};
}
