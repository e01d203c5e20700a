/*
 * Opens a desktop window with an OpenGL context through SDL and reports its size, fullscreen state
 * and driver. Create loads SDL, starts video, tries the entries of kContextKinds until one yields
 * a context, then makes it current and loads the GL functions through it. The kind that worked is
 * kept in es_ and picks the shader header. The destructor undoes whatever part of this was
 * reached, so the failure paths in Create simply return. UseOffscreenDriver has to come before
 * Create, as it affects which video driver starts.
 */
#include "engine/platform/Window.h"

#include "engine/platform/DriverAllocations.h"

#include "engine/platform/sdl/SdlLibrary.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

// Needs an earlier successful SdlLibrary::Get, which Create checks before its first use.
const SdlLibrary& Sdl() {
    return SdlLibrary::Loaded();
}

void* GetProc(const char* name) {
    return Sdl().GL_GetProcAddress(name);
}

struct ContextKind {
    bool es;
    int major;
    int minor;
};

// GLES 3.0 first: it is what phones and the offscreen EGL driver offer; desktop GL 3.3 core
// runs the same shaders with another version line.
constexpr ContextKind kContextKinds[] = {{true, 3, 0}, {false, 3, 3}};

// Has to run before CreateWindow, since SDL chooses the window's pixel format from these
// attributes. The reset drops what the previous attempt asked for.
void SetContextAttributes(const ContextKind& kind) {
    Sdl().GL_ResetAttributes();
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                          kind.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
    Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
    Sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Sdl().GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    Sdl().GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    Sdl().GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

void Window::UseOffscreenDriver() {
    const SdlLibrary* sdl = SdlLibrary::Get();
    if (!sdl) return;  // the next Create says why
    // The hint is read when video starts: stop a video subsystem a failed attempt left running.
    if (sdl->WasInit(SDL_INIT_VIDEO)) sdl->QuitSubSystem(SDL_INIT_VIDEO);
    sdl->SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
    auto fail = [error](const std::string& why) -> std::unique_ptr<Window> {
        Log::Errorf("window: {}", why);
        if (error) *error = why;
        return nullptr;
    };
    std::string unloadable;
    if (!SdlLibrary::Get(&unloadable)) return fail(unloadable);
    std::unique_ptr<Window> w(new Window());
    // Declared after w, so on a failed return this scope closes before w's destructor opens its
    // own.
    const DriverAllocations driverScope;
    if (Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("cannot start video: ") + Sdl().GetError());
    // Set only after success, so the destructor's QuitSubSystem is paired with this InitSubSystem.
    w->videoInit_ = true;

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A zero or negative side becomes 1: {0, 720} opens as 1x720.
    const glm::ivec2 size = glm::max(options.size, glm::ivec2(1));

    std::string lastError = "no GL context kind was tried";
    for (const ContextKind& kind : kContextKinds) {
        // With desktopGlOnly the {true, 3, 0} entry is passed over and only 3.3 core is tried.
        if (kind.es && options.desktopGlOnly) continue;
        SetContextAttributes(kind);
        w->window_ = Sdl().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        size.x, size.y, flags);
        if (!w->window_) return fail(std::string("cannot open a window: ") + Sdl().GetError());
        w->context_ = Sdl().GL_CreateContext(w->window_);
        if (w->context_) {
            w->es_ = kind.es;
            break;
        }
        // Copied before DestroyWindow, because a later SDL call may replace the error text. When
        // both kinds fail, the second one's text is reported.
        lastError = Sdl().GetError();
        // The pixel format is fixed at window creation on some drivers: retry with a new one.
        Sdl().DestroyWindow(w->window_);
        // Cleared so the destructor does not destroy the same window again when no kind works.
        w->window_ = nullptr;
    }
    if (!w->context_) return fail("cannot create an OpenGL ES 3.0 or GL 3.3 context: " + lastError);
    Sdl().GL_MakeCurrent(w->window_, w->context_);
    Sdl().GL_SetSwapInterval(0);
    const char* missing = nullptr;
    if (!w->gl_.Load(&GetProc, &missing)) return fail(std::string("GL function missing: ") + missing);
    const auto* version = reinterpret_cast<const char*>(w->gl_.GetString(gl::Version));
    const auto* renderer = reinterpret_cast<const char*>(w->gl_.GetString(gl::RendererName));
    Log::Infof("window: {}x{} on {} ({}, {})", size.x, size.y, Sdl().GetCurrentVideoDriver(),
               version ? version : "?", renderer ? renderer : "?");
    return w;
}

Window::~Window() {
    const DriverAllocations driverScope;
    // Reverse order of creation: the context needs its window, and the window needs video. Each
    // test skips a stage Create never reached.
    if (context_) Sdl().GL_DeleteContext(context_);
    if (window_) Sdl().DestroyWindow(window_);
    if (videoInit_) Sdl().QuitSubSystem(SDL_INIT_VIDEO);
}

const char* Window::ShaderHeader() const {
    // GLSL wants #version ahead of all other code, so this text goes before the shader body. ES
    // fragment shaders also have no default float precision.
    return es_ ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    Sdl().GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    Sdl().GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::SetSize(glm::ivec2 size) {
    size = glm::max(size, glm::ivec2(1));
    Sdl().SetWindowSize(window_, size.x, size.y);
}

bool Window::IsFullscreen() const {
    return (Sdl().GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::SetFullscreen(bool on) {
    if (Sdl().SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warningf("window: fullscreen switch failed: {}", Sdl().GetError());
}

void Window::Swap() {
    const DriverAllocations driverScope;
    Sdl().GL_SwapWindow(window_);
}

}  // namespace engine

namespace engine {

bool Window::ContextLost() const {
    return false;  // SDL's contexts are not taken away from a running program
}

bool Window::IsOffscreen() const {
    // Null while no video driver is running, which counts as not offscreen.
    const char* driver = Sdl().GetCurrentVideoDriver();
    return driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
}

}  // namespace engine
