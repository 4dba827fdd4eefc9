// The desktop window: an SDL window with its SDL renderer, and the mouse and touch screen as
// touches.
//
// Sizes: the game works in points (SDL's window size); drawing works in pixels (the renderer's
// output size), which differ on a high-density display. Input arrives in points.
//
// Touches: the left mouse button is touch 0 (moving while held is a move); every finger of a touch
// screen is a touch of its own, numbered 1, 2, ... (the lowest number free when it goes down).
// Mouse events that SDL makes up from fingers are ignored, so one finger is one touch.
//
// Keys: Escape, M, Tab (with Shift too), the arrows, Enter and Space (as Enter) are handed to the
// engine; F switches between the window and fullscreen on
// the desktop. The window can be resized at any time; the engine shows the running scene whole
// in whatever size it has.
#pragma once

#include "engine/backend/window_backend.h"
#include "engine/geometry.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SdlWindowOptions {
    Size size{1024, 768}; // points
    bool fullscreen = false;
    // The software renderer draws the same pictures on every machine: tests and benchmarks.
    bool softwareRenderer = false;
    bool vsync = true;
};

// The SDL renderer, shared with every texture uploaded to it. Textures hold it weakly: once the
// window is gone, SDL has already freed them and their handles must not free them again.
struct SdlRenderContext {
    SDL_Renderer* renderer = nullptr;
    SDL_RendererInfo info{};
    ~SdlRenderContext();
};

class SdlWindow : public WindowBackend {
public:
    explicit SdlWindow(SdlWindowOptions options = {});
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Creates the window and its renderer: accelerated, else (or where OpenGL itself runs on the
    // processor) SDL's software renderer. Where the machine has no graphics device the software
    // renderer is taken at once, with no OpenGL renderer made to try. Opening an open window only
    // changes its title.
    bool open(const std::string& title, const ContextAttributes& attributes) override;
    Size sizeInPoints() const override;
    float pixelsPerPoint() const override;
    void setIcon(int width, int height, const std::uint8_t* rgba) override;
    void takeTouchEvents(std::vector<TouchEvent>& out) override;
    void takeKeyEvents(std::vector<Key>& out) override;
    // 7 mm on the window's display (at 96 dots per inch where the display does not say).
    float minimumTouchSize() const override;

    bool isOpen() const { return window_ != nullptr; }
    // Why open() failed, for the host to print.
    const std::string& error() const { return error_; }
    SDL_Window* sdlWindow() const { return window_; }
    std::uint32_t windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }
    const std::shared_ptr<SdlRenderContext>& renderContext() const { return context_; }
    // The renderer's output size in pixels.
    SDL_Point sizeInPixels() const;
    // Refresh rate of the display the window is on, 0 when unknown.
    int refreshRate() const;
    bool vsyncEnabled() const;

    bool isFullscreen() const;
    void setFullscreen(bool fullscreen);

    // Turns one SDL input event into touches or keys; false when it was not an input event of
    // this window.
    bool handleEvent(const SDL_Event& event);
    // Queues one touch event for the next frame; `windowPoint` has its origin bottom-left.
    void inject(TouchPhase phase, int id, Vec2 windowPoint);
    // Queues one key press for the next frame.
    void pressKey(Key key) { keys_.push_back(key); }
    // Ends the mouse touch and every finger, as when the window loses the pointer for good.
    void cancelTouches();

private:
    struct Finger {
        SDL_TouchID device;
        SDL_FingerID finger;
        int id;
        Vec2 last;
    };

    void queue(TouchPhase phase, int id, Vec2 viewPoint);
    Finger* findFinger(SDL_TouchID device, SDL_FingerID finger);
    Finger& addFinger(SDL_TouchID device, SDL_FingerID finger);
    bool createRenderer(Uint32 flags);
    // True when the OpenGL renderer just made is drawn by the processor (no graphics card).
    bool rendersOnProcessor() const;
    // False when the machine has no graphics device at all, so that only software can draw.
    static bool hasGraphicsDevice();

    SdlWindowOptions options_;
    SDL_Window* window_ = nullptr;
    std::shared_ptr<SdlRenderContext> context_;
    std::string error_;
    std::vector<TouchEvent> queue_;
    std::vector<Key> keys_;
    bool mouseDown_ = false;
    Vec2 lastMouse_;
    std::vector<Finger> fingers_;
};

} // namespace engine
