// What a platform provides for the window: its size in points, and the input events since the
// last frame. Backends only move events in; the engine decides where touches go.
#pragma once

#include "engine/application.h"
#include "engine/geometry.h"
#include "engine/keys.h"
#include "engine/touch.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    // Creates the window (or its stand-in); false when that is impossible.
    virtual bool open(const std::string& title, const ContextAttributes& attributes) = 0;
    virtual Size sizeInPoints() const = 0;
    // Device pixels per point (2 on a high-density screen), for pictures drawn finer to match.
    virtual float pixelsPerPoint() const { return 1; }
    // Shows `rgba` (width by height, rows top first) as the window's icon where windows have one.
    virtual void setIcon(int width, int height, const std::uint8_t* rgba) { (void)width, (void)height, (void)rgba; }
    // Appends the touch events that arrived since the last call, oldest first, and forgets them.
    virtual void takeTouchEvents(std::vector<TouchEvent>& out) = 0;
    // Appends the key presses that arrived since the last call, oldest first, and forgets them.
    virtual void takeKeyEvents(std::vector<Key>& out) { (void)out; }
    // The smallest width and height, in points, of the area a finger or pointer needs to hit a
    // button reliably; buttons drawn smaller take touches in an area this large about their
    // centre, moved inside the window where its edge would cut the area. 0 leaves every button's
    // area its picture.
    virtual float minimumTouchSize() const { return 0; }
};

} // namespace engine
