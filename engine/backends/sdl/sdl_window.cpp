#include "sdl_window.h"

#include "engine/log.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {

SdlRenderContext::~SdlRenderContext() {
    // Frees every texture still uploaded to it, too.
    if (renderer) SDL_DestroyRenderer(renderer);
}

SdlWindow::SdlWindow(SdlWindowOptions options) : options_(options) {}

SdlWindow::~SdlWindow() {
    context_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

bool SdlWindow::open(const std::string& title, const ContextAttributes& attributes) {
    if (window_) {
        SDL_SetWindowTitle(window_, title.c_str());
        return true;
    }
    // Only an OpenGL renderer reads these; the others ignore them.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attributes.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attributes.stencil);

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = std::max(1, static_cast<int>(std::lround(options_.size.width)));
    int h = std::max(1, static_cast<int>(std::lround(options_.size.height)));
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        error_ = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }

    // Without a screen (the offscreen driver of scripted runs and benchmarks) OpenGL is emulated on
    // the processor, keeps the memory of destroyed textures and spreads over every core: draw
    // with SDL's software renderer into a plain framebuffer instead, unless a renderer was named.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* namedRenderer = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool named = namedRenderer != nullptr;
    const bool offscreen = driver && SDL_strcmp(driver, "offscreen") == 0 && !named;
    // Without a graphics device OpenGL can only be drawn by the processor: take the software
    // renderer at once instead of making an OpenGL one to find that out.
    const bool noDevice = !named && !hasGraphicsDevice();
    const bool softwareAtOnce =
        options_.softwareRenderer || offscreen || noDevice || (named && SDL_strcasecmp(namedRenderer, "software") == 0);
    // With the software renderer SDL would otherwise show its pixels through an OpenGL context.
    if (softwareAtOnce) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (noDevice && !options_.softwareRenderer && !offscreen)
        log("sdl: no graphics device; using the software renderer");
    Uint32 accelerated = SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    bool software = softwareAtOnce || !createRenderer(accelerated);
    if (!software && rendersOnProcessor()) {
        // OpenGL emulated on the processor costs several times what SDL's software renderer does.
        log("sdl: OpenGL here is drawn by the processor; using the software renderer instead");
        context_.reset();
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        software = true;
    }
    if (software && !createRenderer(SDL_RENDERER_SOFTWARE)) {
        error_ = std::string("cannot create a renderer for the window: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    log("sdl: window %dx%d points, %dx%d pixels, renderer \"%s\"%s", w, h, sizeInPixels().x, sizeInPixels().y,
        context_->info.name, vsyncEnabled() ? " with vsync" : "");
    return true;
}

bool SdlWindow::createRenderer(Uint32 flags) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer) return false;
    context_ = std::make_shared<SdlRenderContext>();
    context_->renderer = renderer;
    SDL_GetRendererInfo(renderer, &context_->info);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
}

bool SdlWindow::hasGraphicsDevice() {
#ifdef __linux__
    // Every graphics driver of a Linux machine shows as a node here; an empty or missing folder
    // means OpenGL would run on the processor.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) return true;
    }
    return false;
#else
    return true;
#endif
}

bool SdlWindow::rendersOnProcessor() const {
    // Only a window on a screen: the offscreen driver draws for screenshots, and there OpenGL is
    // the cheaper one. A renderer the user named keeps its word.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "offscreen") == 0 || SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return false;
    if (SDL_strncmp(context_->info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const char* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (!name) return false;
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (SDL_strstr(name, cpu)) return true;
    return false;
}

void SdlWindow::setIcon(int width, int height, const std::uint8_t* rgba) {
    if (!window_) return;
    // SDL copies the pixels: the surface only borrows them for the call.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) {
        log("sdl: the window's icon cannot be made: %s", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

Size SdlWindow::sizeInPoints() const {
    if (!window_) return options_.size;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

float SdlWindow::pixelsPerPoint() const {
    const Size points = sizeInPoints();
    const SDL_Point pixels = sizeInPixels();
    if (points.width <= 0 || pixels.x <= 0) return 1;
    return static_cast<float>(pixels.x) / points.width;
}

SDL_Point SdlWindow::sizeInPixels() const {
    SDL_Point p{0, 0};
    if (context_) SDL_GetRendererOutputSize(context_->renderer, &p.x, &p.y);
    return p;
}

int SdlWindow::refreshRate() const {
    if (!window_) return 0;
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
    return mode.refresh_rate;
}

bool SdlWindow::vsyncEnabled() const { return context_ && (context_->info.flags & SDL_RENDERER_PRESENTVSYNC); }

void SdlWindow::takeTouchEvents(std::vector<TouchEvent>& out) {
    for (auto& e : queue_)
        out.push_back(std::move(e));
    queue_.clear();
}

void SdlWindow::takeKeyEvents(std::vector<Key>& out) {
    out.insert(out.end(), keys_.begin(), keys_.end());
    keys_.clear();
}

float SdlWindow::minimumTouchSize() const {
    constexpr float kMillimetres = 7, kMillimetresPerInch = 25.4f;
    float dpi = 96;
    float horizontal = 0;
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetDisplayDPI(display < 0 ? 0 : display, nullptr, &horizontal, nullptr) == 0 && horizontal > 0)
        dpi = horizontal;
    // Points are pixels divided by the window's pixel density.
    float density = 1;
    SDL_Point pixels = sizeInPixels();
    Size points = sizeInPoints();
    if (points.width > 0 && pixels.x > 0) density = pixels.x / points.width;
    return kMillimetres / kMillimetresPerInch * dpi / density;
}

bool SdlWindow::isFullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::setFullscreen(bool fullscreen) {
    if (window_) SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::queue(TouchPhase phase, int id, Vec2 viewPoint) {
    TouchEvent e;
    e.phase = phase;
    e.points.push_back({id, viewPoint});
    queue_.push_back(std::move(e));
}

void SdlWindow::inject(TouchPhase phase, int id, Vec2 windowPoint) {
    queue(phase, id, {windowPoint.x, sizeInPoints().height - windowPoint.y});
}

SdlWindow::Finger* SdlWindow::findFinger(SDL_TouchID device, SDL_FingerID finger) {
    for (Finger& f : fingers_)
        if (f.device == device && f.finger == finger) return &f;
    return nullptr;
}

SdlWindow::Finger& SdlWindow::addFinger(SDL_TouchID device, SDL_FingerID finger) {
    if (Finger* f = findFinger(device, finger)) return *f; // a lost finger-up: reuse its number
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
        ++id;
    return fingers_.emplace_back(Finger{device, finger, id, {}});
}

bool SdlWindow::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN: {
        const SDL_KeyboardEvent& k = event.key;
        if (k.windowID != windowId() || k.repeat) return false;
        switch (k.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: // a phone's back key
            keys_.push_back(Key::Escape);
            return true;
        case SDLK_m: keys_.push_back(Key::M); return true;
        case SDLK_f: setFullscreen(!isFullscreen()); return true;
        case SDLK_TAB: keys_.push_back((k.keysym.mod & KMOD_SHIFT) ? Key::BackTab : Key::Tab); return true;
        case SDLK_LEFT: keys_.push_back(Key::Left); return true;
        case SDLK_RIGHT: keys_.push_back(Key::Right); return true;
        case SDLK_UP: keys_.push_back(Key::Up); return true;
        case SDLK_DOWN: keys_.push_back(Key::Down); return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE: keys_.push_back(Key::Enter); return true;
        default: return false;
        }
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& b = event.button;
        if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT || b.windowID != windowId()) return false;
        Vec2 p{static_cast<float>(b.x), static_cast<float>(b.y)};
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            // A press we already hold (a button-up lost outside the window) starts over.
            mouseDown_ = true;
            queue(TouchPhase::Began, 0, p);
        } else if (mouseDown_) {
            mouseDown_ = false;
            queue(TouchPhase::Ended, 0, p);
        }
        lastMouse_ = p;
        return true;
    }
    case SDL_MOUSEMOTION: {
        const SDL_MouseMotionEvent& m = event.motion;
        if (m.which == SDL_TOUCH_MOUSEID || m.windowID != windowId()) return false;
        lastMouse_ = {static_cast<float>(m.x), static_cast<float>(m.y)};
        if (mouseDown_) queue(TouchPhase::Moved, 0, lastMouse_);
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_TouchFingerEvent& f = event.tfinger;
        // windowID 0: a touch device not bound to any window (a touch pad); it still means us.
        if (f.windowID != 0 && f.windowID != windowId()) return false;
        Size size = sizeInPoints();
        Vec2 p{f.x * size.width, f.y * size.height};
        if (event.type == SDL_FINGERDOWN) {
            Finger& finger = addFinger(f.touchId, f.fingerId);
            finger.last = p;
            queue(TouchPhase::Began, finger.id, p);
            return true;
        }
        Finger* finger = findFinger(f.touchId, f.fingerId);
        if (!finger) return true; // a finger that went down before the window was ours
        int id = finger->id;
        finger->last = p;
        if (event.type == SDL_FINGERMOTION) {
            queue(TouchPhase::Moved, id, p);
        } else {
            queue(TouchPhase::Ended, id, p);
            std::erase_if(fingers_, [id](const Finger& g) { return g.id == id; });
        }
        return true;
    }
    default: return false;
    }
}

void SdlWindow::cancelTouches() {
    if (mouseDown_) queue(TouchPhase::Cancelled, 0, lastMouse_);
    mouseDown_ = false;
    for (const Finger& f : fingers_)
        queue(TouchPhase::Cancelled, f.id, f.last);
    fingers_.clear();
}

} // namespace engine
