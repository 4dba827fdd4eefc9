// What a scripted run needs of the platform it runs on: frames, injected touches and, where
// something is drawn, screenshots.
#pragma once

#include <engine/geometry.h>
#include <engine/touch.h>

#include <string>

namespace quorvane {

class Host {
public:
    virtual ~Host() = default;
    virtual void stepFrame() = 0;
    // A touch at a window point (origin bottom-left, y up), delivered in the next frame.
    virtual void inject(engine::TouchPhase phase, int id, engine::Vec2 windowPoint) = 0;
    virtual bool screenshot(const std::string& path, std::string& error) = 0;
};

} // namespace quorvane
