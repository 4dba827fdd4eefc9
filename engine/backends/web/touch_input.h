// Browser touches and the mouse, turned into the engine's touch events.
//
// The mouse (its main button) is touch 0; moving while it is held is a move. Every finger on a
// touch screen is a touch of its own, numbered 1, 2, ... (the lowest number free when it goes
// down), whatever identifiers the browser gives them. One browser touch event becomes one
// engine event holding the fingers that changed. Points are in view coordinates: CSS pixels from
// the top-left corner of the canvas.
//
// Nothing here knows the browser, so the rules can be tested anywhere; the window backend feeds
// it from the page's event handlers.
#pragma once

#include "engine/geometry.h"
#include "engine/touch.h"

#include <vector>

namespace engine {

class TouchInput {
public:
    struct Finger {
        long identifier = 0; // the browser's Touch.identifier
        Vec2 viewPoint;
    };

    void touchesBegan(const std::vector<Finger>& changed);
    void touchesMoved(const std::vector<Finger>& changed);
    void touchesEnded(const std::vector<Finger>& changed);
    void touchesCancelled(const std::vector<Finger>& changed);

    void mouseDown(Vec2 viewPoint);
    void mouseMoved(Vec2 viewPoint);
    void mouseUp(Vec2 viewPoint);

    // Cancels the mouse touch and every finger, as when the page loses the pointer for good.
    void cancelAll();

    // Appends the events since the last call, oldest first, and forgets them.
    void take(std::vector<TouchEvent>& out);

    // Fingers currently down.
    std::size_t fingerCount() const { return fingers_.size(); }

private:
    struct Active {
        long identifier;
        int id;
        Vec2 last;
    };

    Active* find(long identifier);
    // Moves, ends or cancels the fingers we know; ended and cancelled ones are forgotten.
    void update(TouchPhase phase, const std::vector<Finger>& changed);

    std::vector<Active> fingers_;
    bool mouseDown_ = false;
    Vec2 lastMouse_;
    std::vector<TouchEvent> queue_;
};

} // namespace engine
