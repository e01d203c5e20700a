/*
 * Turns browser callbacks on the canvas, the window and the document into WebEvents queued on the
 * one WebInput, and measures the canvas for the window code. Install registers the handlers with
 * the instance as their user data; they translate what the browser reports and push it, and Take
 * hands the queue to the next poll. The selector doubles as the installed flag: while it is null,
 * Uninstall returns at once and the size queries give fixed values. Sizes come in two units, CSS
 * pixels (points) and drawing-buffer pixels, which differ by the device pixel ratio.
 */
#include "engine/platform/web/WebInput.h"

#include <emscripten/em_js.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>

namespace engine {
namespace {

// The user data is the `self` that Listen passed at registration, so the cast holds only for
// callbacks set there.
WebInput& Input(void* userData) {
    return *static_cast<WebInput*>(userData);
}

// A touch event lists the unchanged fingers too, so the loop pushes one WebEvent per changed
// touch: with two fingers down and one moving, one PointerMove. The browser's touch identifier
// becomes the pointer id, which ties a finger's down, moves and up together.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* userData) {
    WebEvent::Kind kind = WebEvent::Kind::PointerMove;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) kind = WebEvent::Kind::PointerDown;
    // A touch the browser cancels ends as a normal release, so no finger stays down for the game.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
        kind = WebEvent::Kind::PointerUp;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        WebEvent ev;
        ev.kind = kind;
        ev.source = PointerSource::Finger;
        ev.id = t.identifier;
        ev.point = {static_cast<float>(t.targetX), static_cast<float>(t.targetY)};
        Input(userData).Push(ev);
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

// The id stays 0 for the mouse; a finger may also have identifier 0, so the two are told apart by
// `source`. Moves are pushed whether or not a button is held.
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* userData) {
    WebInput& input = Input(userData);
    WebEvent ev;
    ev.source = PointerSource::Mouse;
    ev.point = {static_cast<float>(e->targetX), static_cast<float>(e->targetY)};
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            // Button 0 is the main one. The others return before lastMouse and the queue are
            // touched, and the browser keeps them.
            if (e->button != 0) return EM_FALSE;
            ev.kind = WebEvent::Kind::PointerDown;
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e->button != 0) return EM_FALSE;
            ev.kind = WebEvent::Kind::PointerUp;
            break;
        case EMSCRIPTEN_EVENT_MOUSELEAVE:
            // Beyond the canvas there is no game: a drag that leaves it ends where it left.
            ev.kind = WebEvent::Kind::PointerUp;
            // The leave event's own position can lie outside the canvas, so the last point seen on
            // it replaces that.
            ev.point = input.lastMouse;
            break;
        default:
            ev.kind = WebEvent::Kind::PointerMove;
            break;
    }
    input.lastMouse = ev.point;
    input.Push(ev);
    return EM_TRUE;
}

// Compares the physical key code, not the letter typed, so WASD keeps its place on other keyboard
// layouts. `out` is written only on a match; OnKey relies on the false return to avoid reading an
// unset key.
bool KeyFor(const char* code, Key& out) {
    static constexpr struct {
        const char* code;
        Key key;
    } kKeys[] = {{"KeyW", Key::W},         {"KeyA", Key::A},           {"KeyS", Key::S},
                 {"KeyD", Key::D},         {"ArrowUp", Key::Up},       {"ArrowDown", Key::Down},
                 {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"Escape", Key::Escape}};
    for (const auto& k : kKeys)
        if (std::strcmp(code, k.code) == 0) {
            out = k.key;
            return true;
        }
    return false;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* userData) {
    Key key;
    if (!KeyFor(e->code, key)) return EM_FALSE;  // the browser keeps its own keys
    WebEvent ev;
    ev.kind = WebEvent::Kind::KeyChange;
    ev.key = key;
    ev.on = type == EMSCRIPTEN_EVENT_KEYDOWN;
    // Auto-repeat is not filtered: a held key pushes further KeyChange events with `on` true.
    Input(userData).Push(ev);
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* userData) {
    WebEvent ev;
    ev.kind = WebEvent::Kind::Visibility;
    ev.on = !e->hidden;
    Input(userData).Push(ev);
    return EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void* userData) {
    // The flag changes at once, while the queued event waits for the next poll, so
    // Window::ContextLost is already true in between.
    Input(userData).SetContextLost(true);
    WebEvent ev;
    ev.kind = WebEvent::Kind::ContextLost;
    Input(userData).Push(ev);
    return EM_TRUE;  // asks the browser to give the context back when it can
}

EM_BOOL OnContextRestored(int, const void*, void* userData) {
    Input(userData).SetContextLost(false);
    WebEvent ev;
    ev.kind = WebEvent::Kind::ContextRestored;
    Input(userData).Push(ev);
    return EM_TRUE;
}

/// Sets (`self` given) or clears (`self` null) every callback the game listens to.
void Listen(const char* selector, WebInput* self) {
    const bool on = self != nullptr;
    emscripten_set_touchstart_callback(selector, self, EM_TRUE, on ? OnTouch : nullptr);
    emscripten_set_touchmove_callback(selector, self, EM_TRUE, on ? OnTouch : nullptr);
    emscripten_set_touchend_callback(selector, self, EM_TRUE, on ? OnTouch : nullptr);
    emscripten_set_touchcancel_callback(selector, self, EM_TRUE, on ? OnTouch : nullptr);
    emscripten_set_mousedown_callback(selector, self, EM_TRUE, on ? OnMouse : nullptr);
    emscripten_set_mousemove_callback(selector, self, EM_TRUE, on ? OnMouse : nullptr);
    emscripten_set_mouseup_callback(selector, self, EM_TRUE, on ? OnMouse : nullptr);
    emscripten_set_mouseleave_callback(selector, self, EM_TRUE, on ? OnMouse : nullptr);
    // Keys are listened for on the window because a canvas gets key events only while it has the
    // focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, on ? OnKey : nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, on ? OnKey : nullptr);
    emscripten_set_visibilitychange_callback(self, EM_TRUE, on ? OnVisibility : nullptr);
    emscripten_set_webglcontextlost_callback(selector, self, EM_TRUE, on ? OnContextLost : nullptr);
    emscripten_set_webglcontextrestored_callback(selector, self, EM_TRUE, on ? OnContextRestored : nullptr);
}

}  // namespace

WebInput& WebInput::Instance() {
    static WebInput input;
    return input;
}

// Keeps the pointer, not a copy of the text, so the string must outlive the matching Uninstall.
void WebInput::Install(const char* selector) {
    selector_ = selector;
    Listen(selector, this);
}

void WebInput::Uninstall() {
    // Window::Create uninstalls when it gets no context, and the discarded Window's destructor
    // then does so again; that second call ends here.
    if (!selector_) return;
    Listen(selector_, nullptr);
    selector_ = nullptr;
    // Events not yet taken are dropped, so a later Install does not deliver them.
    queue_.clear();
}

std::vector<WebEvent> WebInput::Take() {
    std::vector<WebEvent> out;
    // The swap leaves the queue empty, so an event pushed while the caller walks the result waits
    // for the next Take.
    out.swap(queue_);
    return out;
}

// A 360x640 box at ratio 2.5 gets a 900x1600 buffer and returns 360x640. Both sizes are held to at
// least 1, so a collapsed canvas still has a valid buffer.
glm::ivec2 WebInput::FitCanvas() {
    if (!selector_) return {1, 1};
    double cssW = 0.0, cssH = 0.0;
    emscripten_get_element_css_size(selector_, &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    const glm::ivec2 now = CanvasPixels();
    // Setting a canvas's size clears it even when the numbers are the same, so it is set only on a
    // real change.
    if (now.x != w || now.y != h) emscripten_set_canvas_element_size(selector_, w, h);
    return {std::max(1, static_cast<int>(std::lround(cssW))),
            std::max(1, static_cast<int>(std::lround(cssH)))};
}

namespace {
// A hidden probe padded by the CSS safe-area insets reads them back in CSS pixels.
EM_JS(void, cocoa_safe_insets, (float* out), {
    var probe = document.getElementById('cocoaSafeProbe');
    if (!probe) {
        // Made on the first call and found by its id afterwards, so calling this every frame adds
        // one element in all.
        probe = document.createElement('div');
        probe.id = 'cocoaSafeProbe';
        // Script reads env() values through computed style: as padding they come back as lengths
        // such as "47px", which parseFloat turns into 47, stored as 141 at ratio 3. CSS padding
        // runs top, right, bottom, left, but `out` is filled left, top, right, bottom.
        probe.style.cssText =
            'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
            'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
        document.body.appendChild(probe);
    }
    var s = getComputedStyle(probe);
    var r = window.devicePixelRatio || 1;
    HEAPF32[(out >> 2) + 0] = (parseFloat(s.paddingLeft) || 0) * r;
    HEAPF32[(out >> 2) + 1] = (parseFloat(s.paddingTop) || 0) * r;
    HEAPF32[(out >> 2) + 2] = (parseFloat(s.paddingRight) || 0) * r;
    HEAPF32[(out >> 2) + 3] = (parseFloat(s.paddingBottom) || 0) * r;
});
}  // namespace

glm::vec4 WebInput::SafeInsets() const {
    float out[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    cocoa_safe_insets(out);
    return {out[0], out[1], out[2], out[3]};
}

// Gives 0x0 while not installed; Window::DrawableSize raises that to 1x1 for its callers.
glm::ivec2 WebInput::CanvasPixels() const {
    int w = 0, h = 0;
    if (selector_) emscripten_get_canvas_element_size(selector_, &w, &h);
    return {w, h};
}

// Like CanvasPixels this has no lower limit of its own; Window::Size applies it.
glm::ivec2 WebInput::CanvasPoints() const {
    double w = 0.0, h = 0.0;
    if (selector_) emscripten_get_element_css_size(selector_, &w, &h);
    return {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
}

}  // namespace engine
