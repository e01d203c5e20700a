#pragma once
#include <glm/glm.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/gfx/DrawListBuilder.h"
#include "engine/gfx/FontAtlas.h"
#include "engine/gfx/Renderer.h"
#include "engine/platform/Window.h"
#include "engine/ui/UiSystem.h"

/// A hidden window (SDL's offscreen driver where there is no display) with the game's renderer,
/// drawing whole frames of a scene as the program does: interface and draw lists, GL submit and
/// the driver's drawing, waited for.
class OffscreenDrawer {
public:
    /// What one frame gave the GPU.
    struct Drawn {
        size_t drawCalls = 0;
        size_t triangles = 0;
    };

    /// A window of `size` points; `Ready` says whether it and its renderer could be made.
    explicit OffscreenDrawer(glm::ivec2 size);
    ~OffscreenDrawer();
    OffscreenDrawer(const OffscreenDrawer&) = delete;
    OffscreenDrawer& operator=(const OffscreenDrawer&) = delete;

    bool Ready() const { return renderer_ != nullptr; }
    /// Why the window or the renderer could not be made.
    const std::string& Error() const { return error_; }
    void SetOptions(const engine::DrawOptions& options) { builder_->SetOptions(options); }
    /// Draws `scene` and waits for the driver to finish it; `edit` (when set) changes the built
    /// lists before they are drawn (a benchmark leaving something out, say).
    Drawn Draw(engine::Scene& scene, const std::function<void(engine::FrameDrawList&)>& edit = nullptr);

private:
    std::string error_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::FontAtlas> font_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<engine::DrawListBuilder> builder_;
    engine::UiDrawList ui_;
    engine::FrameDrawList frame_;
};
