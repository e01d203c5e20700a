#pragma once
#include <memory>
#include <string>

#include "app/FrameStats.h"
#include "engine/gfx/DrawListBuilder.h"
#include "engine/gfx/FrameDrawList.h"
#include "engine/gfx/GlFunctions.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
class FontAtlas;
class PlatformEvents;
class Renderer;
class Scene;
class Window;
}  // namespace engine

namespace app {

/// What one windowed frame asks of the run loop.
struct FrameResult {
    bool quit = false;        ///< the window was closed
    bool screenshot = false;  ///< F12 was pressed (the frame has been saved already)
};

/// The game on screen: the window (or an offscreen surface when no display can be opened),
/// the platform's input, and drawing the scene and its interface each frame.
class WindowLoop {
public:
    /// Opens a window of `size` points. When no display can be opened it falls back to SDL's
    /// offscreen driver; `Offscreen()` then tells. Null, with the reason logged, when neither
    /// works or no font or shader can be had.
    static std::unique_ptr<WindowLoop> Open(int width, int height, std::string* error);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    /// True when drawing goes to an offscreen surface (no display).
    bool Offscreen() const { return offscreen_; }
    /// Feeds the window's events into the scene's input, before the scene steps.
    FrameResult PollInput(engine::Scene& scene);
    /// Draws the stepped scene; writes `screenshotPath` first when it is not empty. False when
    /// that screenshot could not be written.
    bool Draw(engine::Scene& scene, const std::string& screenshotPath);
    /// What the last Draw drew and how long it took (its logic time left at 0).
    const FrameSample& LastDraw() const { return lastDraw_; }
    /// The folder F12 screenshots go to.
    void SetScreenshotFolder(std::string folder) { screenshotFolder_ = std::move(folder); }
    /// The game picture's size in pixels.
    glm::vec2 ViewportSize() const;
    /// A window position in points (top-left origin) to game picture pixels, through the letterbox.
    glm::vec2 WindowToViewport(glm::vec2 windowPoint) const;

private:
    WindowLoop() = default;
    /// (Re)creates the renderer on the window's current context; false with the reason.
    bool StartRenderer(std::string* error);

    bool offscreen_ = false;
    bool screenshotRequested_ = false;
    std::string screenshotFolder_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::FontAtlas> font_;
    std::unique_ptr<engine::Renderer> renderer_;  // destroyed before the window (member order)
    std::unique_ptr<engine::PlatformEvents> events_;
    engine::DrawListBuilder builder_;
    engine::FrameDrawList frame_;
    engine::UiDrawList ui_;
    FrameSample lastDraw_;
    engine::GLsync frameInFlight_ = nullptr;  ///< offscreen: the fence of the frame last swapped
};

}  // namespace app
