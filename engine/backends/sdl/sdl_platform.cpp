#include "sdl_platform.h"

#include "file_storage.h"
#include "memory_storage.h"
#include "sdl_audio.h"
#include "sdl_renderer.h"
#include "sdl_window.h"

#include "engine/engine.h"
#include "engine/log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace engine {

std::unique_ptr<SdlPlatform> SdlPlatform::create(const SdlOptions& options, std::string& error) {
    // The mouse is touch 0 and fingers are touches of their own: neither may pose as the other.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (options.softwareRenderer) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // Otherwise SDL may show the software renderer's pixels through the graphics card after all.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open a window on (SDL: ") + SDL_GetError() + ")";
        SDL_Quit();
        return nullptr;
    }
    // SDL falls back to a window-less driver when it finds no display; only take that when asked.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    bool windowless = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (windowless && !(requested && SDL_strcasecmp(requested, driver) == 0)) {
        error = "no display to open a window on (set SDL_VIDEODRIVER=offscreen to draw without one)";
        SDL_Quit();
        return nullptr;
    }
    return std::unique_ptr<SdlPlatform>(new SdlPlatform(options));
}

SdlPlatform::SdlPlatform(const SdlOptions& options)
    : options_(options), sound_(options.sound ? Sound::Due : Sound::Off) {
    // The window-less drivers cannot wait for an event: SDL polls them instead.
    const char* driver = SDL_GetCurrentVideoDriver();
    eventsWake_ = !driver || (SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0);
    SdlWindowOptions w;
    w.size = options.window;
    w.fullscreen = options.fullscreen;
    w.softwareRenderer = options.softwareRenderer;
    w.vsync = options.vsync;
    window_ = std::make_unique<SdlWindow>(w);
    renderer_ = std::make_unique<SdlRenderer>(*window_);
    audio_ = std::make_unique<SdlAudio>();
    if (options.dataDirectory.empty())
        storage_ = makeMemoryStorage();
    else
        storage_ = std::make_unique<FileStorage>(options.dataDirectory);
}

SdlPlatform::~SdlPlatform() {
    Engine& e = Engine::get();
    if (e.backends().window == window_.get()) {
        e.shutdown();
        e.installBackends({});
    }
    renderer_.reset();
    window_.reset();
    audio_.reset();
    SDL_Quit();
}

void SdlPlatform::install() {
    Engine::get().installBackends({window_.get(), renderer_.get(), audio_.get(), storage_.get()});
#if defined(__ANDROID__)
    // A phone shows no standard error: the lines go to the system log (adb logcat) through SDL.
    setLogSink([](const std::string& line) { SDL_Log("%s", line.c_str()); });
#endif
}

void SdlPlatform::inject(TouchPhase phase, int id, Vec2 windowPoint) { window_->inject(phase, id, windowPoint); }

void SdlPlatform::pressKey(Key key) { window_->pressKey(key); }

bool SdlPlatform::screenshot(const std::string& path, std::string& error) {
    // The last frame drawn may be an earlier screen's while this one's pictures were decoding:
    // draw the scene as it stands, every picture in.
    Engine& engine = Engine::get();
    if (engine.backends().renderer == renderer_.get() && engine.runningScene()) engine.drawScene();
    return renderer_->screenshot(path, error);
}

bool SdlPlatform::resizeWindow(Size size, std::string& error) {
    SDL_Window* window = window_->sdlWindow();
    if (!window) {
        error = "there is no window to resize";
        return false;
    }
    SDL_SetWindowSize(window, static_cast<int>(size.width), static_cast<int>(size.height));
    // The events that say so come in with the next frame's; the frame is drawn again whole.
    Engine::get().redrawNextFrame();
    return true;
}

void SdlPlatform::goBackground(Engine& engine) {
    if (background_) return;
    background_ = true;
    window_->cancelTouches();
    engine.enterBackground();
}

void SdlPlatform::goForeground(Engine& engine) {
    if (!background_) return;
    background_ = false;
    engine.enterForeground();
}

void SdlPlatform::pollEvents(Engine& engine) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (window_->handleEvent(event)) continue;
        switch (event.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (options_.followWindowFocus) goBackground(engine);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (options_.followWindowFocus) goForeground(engine);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != window_->windowId()) break;
            switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
            // Not hidden and shown: SDL hides and shows a window while it sets up its renderer.
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (options_.followWindowFocus) goBackground(engine);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (options_.followWindowFocus) goForeground(engine);
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // The window's pixels are gone or another size: the next frame draws whatever it
                // shows, and a stopped loop, which draws nothing by itself, shows the scene now.
                engine.redrawNextFrame();
                if (!engine.isAnimating()) engine.drawScene();
                break;
            default: break; // a new size is read from the window at the next frame
            }
            break;
        default: break;
        }
    }
}

void SdlPlatform::startSoundAfterFirstFrame(Engine& engine) {
    switch (sound_) {
    case Sound::Due:
        if (engine.drawnFrameCount() == 0) return;
        audio_->loadMixerAhead();
        sound_ = Sound::Loading;
        return;
    case Sound::Loading:
        if (!audio_->mixerLoaded()) return;
        audio_->open();
        sound_ = Sound::Started;
        return;
    case Sound::Off:
    case Sound::Started: return;
    }
}

void SdlPlatform::stepFrame(Engine& engine) {
    // A scripted run reaches into the game between its frames.
    if (engine.skipsStillFrames()) engine.setSkipsStillFrames(false);
    pollEvents(engine);
    engine.stepFrame();
    startSoundAfterFirstFrame(engine);
}

bool SdlPlatform::runFrame(Engine& engine) {
    pollEvents(engine);
    if (quit_) return false;
    if (!engine.isAnimating()) {
        // Input that arrives while stopped is dropped by the engine, like the frames.
        engine.stepFrame();
        startSoundAfterFirstFrame(engine);
        SDL_WaitEventTimeout(nullptr, 100);
        clockRunning_ = false;
        return !quit_;
    }
    // Between the frames of this loop nothing but the events reaches the game.
    if (!engine.skipsStillFrames()) engine.setSkipsStillFrames(true);
    engine.stepFrame();
    startSoundAfterFirstFrame(engine);
    // The sound's loading is looked at every frame until it is in.
    const std::uint64_t quiet = sound_ == Sound::Loading ? 0 : engine.quietFrames(kMostQuietFrames);
    if (quiet > 0)
        sleepQuiet(engine, quiet);
    else
        pace(engine.animationInterval());
    return !quit_;
}

void SdlPlatform::sleepQuiet(Engine& engine, std::uint64_t quiet) {
    // The next `quiet` frames run nothing: wait for an event until the frame after them is due,
    // then run the quiet frames whose time has come (only the clock moves in them) before the
    // events are read, so that the game's time keeps up with the clock's.
    using Clock = std::chrono::steady_clock;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(engine.animationInterval()));
    auto now = Clock::now();
    if (!clockRunning_ || nextFrame_ < now - period) nextFrame_ = now + period;
    clockRunning_ = true;
    const auto wake = nextFrame_ + static_cast<Clock::rep>(quiet) * period;
    while ((now = Clock::now()) < wake) {
        if (!eventsWake_) {
            // SDL would look for events every millisecond here: look once a frame instead.
            SDL_PumpEvents();
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) break;
            std::this_thread::sleep_until(std::min(wake, now + period));
            continue;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(wake - now).count();
        if (SDL_WaitEventTimeout(nullptr, static_cast<int>(left)) == 1) break;
    }
    now = Clock::now();
    for (std::uint64_t i = 0; i < quiet && nextFrame_ <= now; ++i) {
        engine.stepFrame();
        nextFrame_ += period;
    }
}

void SdlPlatform::pace(double interval) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
    auto now = Clock::now();
    if (!clockRunning_) {
        // The frame that just ran began about now: the next one is due a period later.
        clockRunning_ = true;
        nextFrame_ = now + period;
    }
    // When the display refreshes at the frame rate, presenting already waited for it: follow the
    // display, and sleep only if presenting returned early (vsync refused by the driver, as on the
    // offscreen driver). A real vsync returns within a hair of the frame's due time, whatever the
    // frame cost; a refused one returns at once, however long the frame took to draw.
    int refresh = window_->refreshRate();
    bool displayPaces = window_->vsyncEnabled() && refresh > 0 && std::abs(refresh - 1.0 / interval) <= 1.0;
    if (displayPaces) {
        if (nextFrame_ - now > std::chrono::milliseconds(1)) {
            std::this_thread::sleep_until(nextFrame_);
            now = Clock::now();
        }
        nextFrame_ = now + period;
        return;
    }
    // A fixed clock (nextFrame_ is when the next frame begins): a late frame is caught up by the
    // next ones, a long stall is forgotten.
    if (now < nextFrame_) std::this_thread::sleep_until(nextFrame_);
    nextFrame_ += period;
    now = Clock::now();
    if (now - nextFrame_ > 8 * period) nextFrame_ = now;
}

} // namespace engine
