// What a scripted run needs of the platform it runs on: frames, injected touches and, where
// something is drawn, screenshots.
#pragma once

#include <engine/engine.h>
#include <engine/geometry.h>
#include <engine/touch.h>

#include <cmath>
#include <string>

namespace quorvane {

class Host {
public:
    virtual ~Host() = default;
    virtual void stepFrame() = 0;
    // A touch at a window point (origin bottom-left, y up), delivered in the next frame.
    virtual void inject(engine::TouchPhase phase, int id, engine::Vec2 windowPoint) = 0;
    // A key press, delivered in the next frame.
    virtual void pressKey(engine::Key key) = 0;
    virtual bool screenshot(const std::string& path, std::string& error) = 0;
    // Gives the window another size, as a user resizing it or turning the device would.
    virtual bool resize(engine::Size, std::string& error) {
        error = "this host's window keeps its size";
        return false;
    }
};

// What the walkthrough and the hint player do with a host: let game time pass, tap, and drag in
// ten moves, one frame after each touch event.
inline void WaitFor(Host& host, double seconds) {
    const long n = std::lround(seconds / engine::Engine::get().animationInterval());
    for (long i = 0; i < n; ++i)
        host.stepFrame();
}

inline void TapAt(Host& host, engine::Vec2 windowPoint) {
    host.inject(engine::TouchPhase::Began, 0, windowPoint);
    host.stepFrame();
    host.inject(engine::TouchPhase::Ended, 0, windowPoint);
    host.stepFrame();
}

inline void DragFromTo(Host& host, engine::Vec2 from, engine::Vec2 to) {
    host.inject(engine::TouchPhase::Began, 0, from);
    host.stepFrame();
    for (int i = 1; i <= 10; ++i) {
        host.inject(engine::TouchPhase::Moved, 0, from + (to - from) * (static_cast<float>(i) / 10));
        host.stepFrame();
    }
    host.inject(engine::TouchPhase::Ended, 0, to);
    host.stepFrame();
}

} // namespace quorvane
