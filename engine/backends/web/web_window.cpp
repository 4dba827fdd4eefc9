#include "web_window.h"

#include "engine/engine.h"
#include "engine/log.h"

#include <string_view>
#include <utility>

#include <emscripten/em_js.h>
#include <emscripten/html5.h>

// The page's JavaScript below is kept as written: clang-format would read it as C++ (it
// splits `===`).
// clang-format off
// Where the canvas starts on the page, in CSS pixels from the client area's top-left corner.
EM_JS(double, quorvane_canvas_left, (const char* selector), {
    var canvas = document.querySelector(UTF8ToString(selector));
    return canvas ? canvas.getBoundingClientRect().left : 0;
});
EM_JS(double, quorvane_canvas_top, (const char* selector), {
    var canvas = document.querySelector(UTF8ToString(selector));
    return canvas ? canvas.getBoundingClientRect().top : 0;
});

// Whether the page leaves the keys to the game: nothing but the page itself or the game's canvas
// has the browser's focus.
EM_JS(int, quorvane_page_keys_free, (), {
    var active = document.activeElement;
    return !active || active === document.body || active === document.documentElement || active.id === 'canvas' ? 1 : 0;
});
// clang-format on

namespace engine {
namespace {

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* userData);

// A pinch on a touchpad comes as a wheel with Ctrl held: on the canvas it must not zoom the page,
// which is otherwise left zoomable.
EM_BOOL onWheel(int, const EmscriptenWheelEvent* event, void*) { return event->mouse.ctrlKey ? EM_TRUE : EM_FALSE; }

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* userData);
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* userData);
EM_BOOL onResize(int type, const EmscriptenUiEvent* event, void* userData);
EM_BOOL onBlur(int type, const EmscriptenFocusEvent* event, void* userData);

} // namespace

// Measuring here gives sizeInPoints() an answer before open(). With no canvas to measure, the size
// stays 1024x768 and the origin becomes (0, 0).
WebWindow::WebWindow(std::string canvasSelector) : selector_(std::move(canvasSelector)) { updateSize(); }

// The callbacks hold a raw `this`, so they must be gone before the object is. Each call here
// mirrors one in open(); a registration added there needs its counterpart here.
WebWindow::~WebWindow() {
    if (!listening_) return;
    const char* canvas = selector_.c_str();
    emscripten_set_touchstart_callback(canvas, nullptr, true, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, true, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, true, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, true, nullptr);
    emscripten_set_mousedown_callback(canvas, nullptr, true, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
}

bool WebWindow::open(const std::string&, const ContextAttributes&) {
    if (listening_) return true;
    const char* canvas = selector_.c_str();
    if (emscripten_set_touchstart_callback(canvas, this, true, onTouch) != EMSCRIPTEN_RESULT_SUCCESS) {
        logWarning("web: no canvas \"%s\" in the page", canvas);
        return false;
    }
    emscripten_set_touchmove_callback(canvas, this, true, onTouch);
    emscripten_set_touchend_callback(canvas, this, true, onTouch);
    emscripten_set_touchcancel_callback(canvas, this, true, onTouch);
    // Presses start on the canvas; moves and releases are followed over the whole window, so a
    // drag that leaves the canvas still ends.
    emscripten_set_mousedown_callback(canvas, this, true, onMouse);
    emscripten_set_wheel_callback(canvas, this, true, onWheel);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onMouse);
    // A rotation is a resize too.
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onResize);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onBlur);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKey);
    listening_ = true;
    updateSize();
    log("web: canvas %gx%g points at %g pixels per point", size_.width, size_.height, pixelRatio());
    return true;
}

double WebWindow::pixelRatio() const {
    double ratio = emscripten_get_device_pixel_ratio();
    return ratio > 0 ? ratio : 1;
}

void WebWindow::updateSize() {
    double w = 0, h = 0;
    // A failed or zero measurement keeps the last good size, while the origin below is replaced
    // regardless.
    if (emscripten_get_element_css_size(selector_.c_str(), &w, &h) == EMSCRIPTEN_RESULT_SUCCESS && w > 0 && h > 0)
        size_ = {static_cast<float>(w), static_cast<float>(h)};
    origin_ = {static_cast<float>(quorvane_canvas_left(selector_.c_str())),
               static_cast<float>(quorvane_canvas_top(selector_.c_str()))};
}

void WebWindow::takeTouchEvents(std::vector<TouchEvent>& out) { input_.take(out); }

void WebWindow::takeKeyEvents(std::vector<Key>& out) {
    out.insert(out.end(), keys_.begin(), keys_.end());
    keys_.clear();
}

namespace {

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* userData) {
    auto* window = static_cast<WebWindow*>(userData);
    std::vector<TouchInput::Finger> changed;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        // The list also holds fingers that merely rest on the screen. With two down and one
        // moving, `numTouches` is 2 but `changed` gets one entry.
        if (t.isChanged) changed.push_back({t.identifier, window->toCanvas(t.clientX, t.clientY)});
    }
    TouchInput& input = window->input();
    switch (type) {
    case EMSCRIPTEN_EVENT_TOUCHSTART: input.touchesBegan(changed); break;
    case EMSCRIPTEN_EVENT_TOUCHMOVE: input.touchesMoved(changed); break;
    case EMSCRIPTEN_EVENT_TOUCHEND: input.touchesEnded(changed); break;
    default:
        input.touchesCancelled(changed);
        return EM_FALSE; // a cancel is not cancelable: the browser complains of preventDefault
    }
    return EM_TRUE; // no scrolling, no zooming, no mouse events made up from the finger
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* userData) {
    auto* window = static_cast<WebWindow*>(userData);
    // Moves and releases come from the whole window, so the point may lie outside the canvas: with
    // the origin at (100, 50), client (90, 60) becomes (-10, 10).
    Vec2 p = window->toCanvas(event->clientX, event->clientY);
    TouchInput& input = window->input();
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (event->button != 0) return EM_FALSE; // only the main button touches
        input.mouseDown(p);
        return EM_TRUE; // no text selection, no drag of the canvas picture
    case EMSCRIPTEN_EVENT_MOUSEMOVE: input.mouseMoved(p); return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        // Letting go of another button must not end a drag the main button still holds.
        if (event->button != 0) return EM_FALSE;
        input.mouseUp(p);
        return EM_FALSE;
    default: return EM_FALSE;
    }
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* event, void* userData) {
    auto* window = static_cast<WebWindow*>(userData);
    if (event->repeat || event->ctrlKey || event->altKey || event->metaKey) return EM_FALSE;
    std::string_view key = event->key;
    // The focus keys are the game's only while no control of the page itself (its full-screen
    // button, a notice's button) has the browser's focus.
    if (quorvane_page_keys_free() != 0) {
        if (key == "Tab") {
            const bool forward = !event->shiftKey;
            Engine& engine = Engine::get();
            // Past the last target the page's own controls come next: the browser moves on.
            const bool leaves = engine.focus().tabLeaves(forward, engine.runningScene());
            window->pressKey(forward ? Key::Tab : Key::BackTab);
            return leaves ? EM_FALSE : EM_TRUE;
        }
        static constexpr std::pair<std::string_view, Key> kMoves[] = {
            {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},
            {"ArrowDown", Key::Down}, {"Enter", Key::Enter},      {" ", Key::Enter},
        };
        for (const auto& [name, pressed] : kMoves)
            if (key == name) {
                window->pressKey(pressed);
                return EM_TRUE; // no scrolling, no click on whatever the page would press
            }
    }
    if (key == "Escape") {
        window->pressKey(Key::Escape);
        return EM_FALSE; // the browser still leaves fullscreen on Escape
    }
    if (key == "m" || key == "M") {
        window->pressKey(Key::M);
        return EM_TRUE;
    }
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void* userData) {
    static_cast<WebWindow*>(userData)->updateSize();
    return EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* userData) {
    // Once focus is lost, the release of a held press may never arrive here, so open touches are
    // cancelled instead of waiting for it.
    static_cast<WebWindow*>(userData)->input().cancelAll();
    return EM_FALSE;
}

} // namespace

} // namespace engine
