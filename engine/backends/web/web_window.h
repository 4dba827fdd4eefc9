// The browser window: a canvas on the page, its size in CSS pixels (one point each), the page's
// touches and mouse as engine touches (see touch_input.h for the numbering), and Escape, M and the
// focus keys (Tab, Shift and Tab, the arrows, Enter and Space) as keys. A Tab that takes the
// focus out of the game is left to the browser, which moves on to the page's own controls.
//
// The canvas may sit anywhere on the page (the host page keeps it inside the screen's safe area);
// client coordinates are taken relative to its top-left corner. Touch handlers cancel the
// browser's default actions, so a finger on the canvas neither scrolls nor zooms the page and no
// mouse events are made up from it; a cancelled touch cannot be cancelled again and is left be.
#pragma once

#include "touch_input.h"

#include "engine/backend/window_backend.h"
#include "engine/geometry.h"

#include <string>
#include <vector>

namespace engine {

class WebWindow : public WindowBackend {
public:
    // `canvasSelector` finds the canvas in the page, e.g. "#canvas".
    explicit WebWindow(std::string canvasSelector);
    ~WebWindow() override;
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    // Starts listening to the page. The title stays the page's own: a browser tab shows the
    // name of the game, not the name of its view.
    bool open(const std::string& title, const ContextAttributes& attributes) override;
    Size sizeInPoints() const override { return size_; }
    float pixelsPerPoint() const override { return static_cast<float>(pixelRatio()); }
    void takeTouchEvents(std::vector<TouchEvent>& out) override;
    void takeKeyEvents(std::vector<Key>& out) override;
    // The 44 CSS pixels that touch guidelines ask of a target.
    float minimumTouchSize() const override { return 44; }

    const std::string& canvasSelector() const { return selector_; }
    // Device pixels per CSS pixel, read now: it changes with the browser's zoom and the screen.
    double pixelRatio() const;
    // Reads the canvas's size and place on the page again (on every resize).
    void updateSize();
    // A point of the browser's client area in the canvas's own view coordinates.
    Vec2 toCanvas(double clientX, double clientY) const {
        return {static_cast<float>(clientX - origin_.x), static_cast<float>(clientY - origin_.y)};
    }
    // Where the page's input handlers put what they see.
    TouchInput& input() { return input_; }
    void pressKey(Key key) { keys_.push_back(key); }

private:
    std::string selector_;
    Size size_{1024, 768};
    Vec2 origin_; // the canvas's top-left corner in client coordinates
    bool listening_ = false;
    TouchInput input_;
    std::vector<Key> keys_;
};

} // namespace engine
