#pragma once
#include <glm/glm.hpp>

#include <memory>
#include <string>

#include "engine/gfx/GlFunctions.h"
#include "engine/platform/Letterbox.h"

struct SDL_Window;

namespace engine {

/// How to open the game window.
struct WindowOptions {
    std::string title = "Cocoa Loop";
    glm::ivec2 size{540, 960};  ///< window size in points; portrait by default
    bool resizable = true;
    bool fullscreen = false;
    bool hidden = false;         ///< no visible window (offscreen tests, screenshots)
    bool desktopGlOnly = false;  ///< skip GLES and ask for GL 3.3 core straight away
};

/// The game's window and its GL context, with the context's GL entry points. On the desktop an
/// SDL window (OpenGL ES 3.0 where available, else GL 3.3 core), owning SDL's video subsystem
/// for its lifetime; on the web the page's canvas with a WebGL2 context (the same GLES 3.0
/// shaders), sized to the canvas's CSS box times the device pixel ratio. Destroy every GL
/// object (the Renderer) before the window.
class Window {
public:
    /// Opens a window; null (and the reason logged and in `error`) when no display or no GL
    /// context can be had, so the caller can retry after `UseOffscreenDriver`.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);
    /// Selects SDL's offscreen video driver (EGL, no display) for the next `Create`.
    static void UseOffscreenDriver();

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window_; }
    const GlFunctions& Gl() const { return gl_; }
    /// True when SDL draws to an offscreen surface (no display): what SDL chose, not what was asked.
    bool IsOffscreen() const;
    /// The version line and precision header that shaders start with on this context.
    const char* ShaderHeader() const;

    /// Window size in points (mouse coordinates).
    glm::ivec2 Size() const;
    /// Drawable size in pixels (the framebuffer).
    glm::ivec2 DrawableSize() const;
    /// The game picture inside the drawable (Letterbox::ForScreen).
    Viewport GameViewport() const { return Letterbox::ForScreen(DrawableSize()); }
    void SetSize(glm::ivec2 size);
    bool IsFullscreen() const;
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    /// Shows the finished frame (the browser shows it by itself when the frame returns).
    void Swap();
    /// True while the context is lost (a browser may drop it): nothing can be drawn until the
    /// platform's events report it restored.
    bool ContextLost() const;

private:
    Window() = default;

    SDL_Window* window_ = nullptr;  // desktop only
    void* context_ = nullptr;       // SDL_GLContext; on the web the WebGL context handle
    bool es_ = false;
    [[maybe_unused]] bool videoInit_ = false;  // desktop only
    GlFunctions gl_;
};

}  // namespace engine
