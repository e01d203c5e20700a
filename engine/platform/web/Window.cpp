// The web backend's window: the page's canvas with a WebGL2 context, which runs the renderer's
// OpenGL ES 3.0 shaders as they are.
#include "engine/platform/Window.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/core/Log.h"
#include "engine/platform/web/WebInput.h"

namespace engine {
namespace {

/// The canvas of our page (web/index.html).
constexpr const char* CanvasSelector = "#canvas";

// Serves gl_.Load, which runs after the context has been made current.
void* GetProc(const char* name) {
    return emscripten_webgl_get_proc_address(name);
}

/// True when the program runs in a page that holds our canvas (not under node, say, where the
/// benchmarks run and there is no document to listen on or draw into).
bool PageHasCanvas() {
    return EM_ASM_INT(
               {
                   return typeof document != 'undefined' && document.querySelector(UTF8ToString($0)) != null
                              ? 1
                              : 0;
               },
               CanvasSelector) != 0;
}

// context_ is a plain pointer while emscripten's handle is an integer. Going through intptr_t
// reverses the cast made in Create.
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE HandleOf(void* context) {
    return static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context));
}

}  // namespace

void Window::UseOffscreenDriver() {}

std::unique_ptr<Window> Window::Create(const WindowOptions&, std::string* error) {
    auto fail = [error](const std::string& why) -> std::unique_ptr<Window> {
        Log::Errorf("window: {}", why);
        if (error) *error = why;
        return nullptr;
    };
    if (!PageHasCanvas()) return fail("no page with a canvas to draw into");
    std::unique_ptr<Window> w(new Window());
    WebInput& input = WebInput::Instance();
    input.Install(CanvasSelector);
    input.FitCanvas();

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;  // as on the desktop: no multisampling asked for
    attributes.preserveDrawingBuffer = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(CanvasSelector, &attributes);
    if (context <= 0) {
        input.Uninstall();
        return fail("this browser gives no WebGL2 context");
    }
    w->context_ = reinterpret_cast<void*>(static_cast<intptr_t>(context));
    w->es_ = true;
    emscripten_webgl_make_context_current(context);
    const char* missing = nullptr;
    if (!w->gl_.Load(&GetProc, &missing)) return fail(std::string("GL function missing: ") + missing);
    const auto* version = reinterpret_cast<const char*>(w->gl_.GetString(gl::Version));
    const auto* renderer = reinterpret_cast<const char*>(w->gl_.GetString(gl::RendererName));
    const glm::ivec2 pixels = input.CanvasPixels();
    Log::Infof("window: canvas {}x{} pixels at {} pixels per point ({}, {})", pixels.x, pixels.y,
               emscripten_get_device_pixel_ratio(), version ? version : "?", renderer ? renderer : "?");
    return w;
}

Window::~Window() {
    WebInput::Instance().Uninstall();
    if (context_) emscripten_webgl_destroy_context(HandleOf(context_));
}

const char* Window::ShaderHeader() const {
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

glm::ivec2 Window::Size() const {
    // CanvasPoints can be 0 when the canvas is collapsed or nothing is installed; callers see at
    // least 1 per side.
    return glm::max(WebInput::Instance().CanvasPoints(), glm::ivec2(1));
}

glm::ivec2 Window::DrawableSize() const {
    return glm::max(WebInput::Instance().CanvasPixels(), glm::ivec2(1));
}

// The page lays the canvas out (full screen); the game does not size it.
void Window::SetSize(glm::ivec2) {}

bool Window::IsFullscreen() const {
    EmscriptenFullscreenChangeEvent status;
    // `status` is read only after a successful query, since it holds nothing meaningful otherwise.
    return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen;
}

void Window::SetFullscreen(bool on) {
    // Browsers grant this only from a click or key press, which is where F11 comes from.
    const EMSCRIPTEN_RESULT result =
        on ? emscripten_request_fullscreen(CanvasSelector, EM_TRUE) : emscripten_exit_fullscreen();
    // Deferred is no refusal: emscripten keeps the request and carries it out in a later user
    // event handler.
    if (result != EMSCRIPTEN_RESULT_SUCCESS && result != EMSCRIPTEN_RESULT_DEFERRED)
        Log::Warningf("window: fullscreen switch refused ({})", static_cast<int>(result));
}

// Nothing to do: the browser presents the canvas itself once the frame callback returns.
void Window::Swap() {}

bool Window::ContextLost() const {
    // Either source is enough. The flag stays set until the restored callback clears it, and the
    // direct query also catches a loss whose callback has not run yet.
    return WebInput::Instance().ContextLost() || emscripten_is_webgl_context_lost(HandleOf(context_));
}

bool Window::IsOffscreen() const {
    return false;
}

}  // namespace engine
