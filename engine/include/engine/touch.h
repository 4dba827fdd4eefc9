// Touches and all-at-once touch listeners.
//
// A listener is bound to a node and receives every touch that no button claimed, as the list of
// touches of one event. Listeners are called topmost node first (the reverse of drawing order)
// and do not swallow: every enabled listener of the running scene receives the event. A listener
// dies with its node (removal with clean-up).
#pragma once

#include "engine/geometry.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;      // window point, origin bottom-left, y up
    Vec2 startLocation; // where this touch began
    Vec2 previousLocation;
    Vec2 locationInView; // the same point in view coordinates: origin top-left, y down
};

using TouchList = std::vector<const Touch*>;

class TouchListener {
public:
    using Callback = std::function<void(const TouchList& touches)>;

    static std::shared_ptr<TouchListener> create();

    Callback onBegan;
    Callback onMoved;
    Callback onEnded;
    Callback onCancelled; // optional

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    Node* node() const { return node_; }

private:
    friend class TouchDispatcher;
    Node* node_ = nullptr;
    bool enabled_ = true;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One input event as a backend reports it: the touches that changed, in view coordinates.
struct TouchEvent {
    struct Point {
        int id = 0;
        Vec2 locationInView;
    };
    TouchPhase phase = TouchPhase::Began;
    std::vector<Point> points;
};

} // namespace engine
