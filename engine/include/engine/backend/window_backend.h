// What a platform provides for the window: its size in points, and the input events since the
// last frame. Backends only move events in; the engine decides where touches go.
#pragma once

#include "engine/application.h"
#include "engine/geometry.h"
#include "engine/touch.h"

#include <string>
#include <vector>

namespace engine {

class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    // Creates the window (or its stand-in); false when that is impossible.
    virtual bool open(const std::string& title, const ContextAttributes& attributes) = 0;
    virtual Size sizeInPoints() const = 0;
    // Appends the touch events that arrived since the last call, oldest first, and forgets them.
    virtual void takeTouchEvents(std::vector<TouchEvent>& out) = 0;
};

} // namespace engine
