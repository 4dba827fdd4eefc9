// The browser window: a canvas that fills the page, its size in CSS pixels (one point each), and
// the page's touches and mouse as engine touches (see touch_input.h for the numbering).
//
// The canvas must cover the page from its top-left corner (the host page styles it so), which
// makes the browser's client coordinates canvas coordinates. Touch handlers cancel the browser's
// default actions, so a finger on the canvas neither scrolls nor zooms the page and no mouse
// events are made up from it.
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
    void takeTouchEvents(std::vector<TouchEvent>& out) override { input_.take(out); }

    const std::string& canvasSelector() const { return selector_; }
    // Device pixels per CSS pixel, read now: it changes with the browser's zoom and the screen.
    double pixelRatio() const;
    // Reads the canvas's size on the page again (the host calls it on every resize).
    void updateSize();
    // Where the page's input handlers put what they see.
    TouchInput& input() { return input_; }

private:
    std::string selector_;
    Size size_{1024, 768};
    bool listening_ = false;
    TouchInput input_;
};

} // namespace engine
