// Routes touch events: first to the image buttons of the running scene, then to the listeners.
#pragma once

#include "engine/touch.h"

#include <memory>
#include <vector>

namespace engine {

class ButtonMenu;
class ImageButton;
class Node;
class Scene;

class TouchDispatcher {
public:
    void addListener(std::shared_ptr<TouchListener> listener, Node* node);
    void removeListeners(Node* node);
    std::size_t listenerCount() const;
    // Whether a touch has begun and not ended.
    bool touching() const { return !touches_.empty(); }
    // Forgets every touch in progress, as when the scene changes under the finger.
    void reset();

    // The smallest width and height, in scene points, of the area where a touch reaches a button;
    // 0 keeps every button's area its picture's box.
    void setMinimumTouchSize(float points) { minimumTouchSize_ = points; }
    float minimumTouchSize() const { return minimumTouchSize_; }

    // `viewHeight` turns view coordinates (y down) into scene points (y up).
    void dispatch(const TouchEvent& event, Scene* scene, float viewHeight);

private:
    struct ActiveTouch {
        Touch touch;
        std::weak_ptr<ImageButton> button; // set when a button claimed the touch
        bool claimed = false;
    };
    struct ListenerEntry {
        std::shared_ptr<TouchListener> listener;
        bool dead = false;
    };

    ActiveTouch* findTouch(int id);
    std::shared_ptr<ImageButton> findButton(Scene* scene, Vec2 location) const;
    void deliver(TouchPhase phase, const TouchList& touches, Scene* scene);
    void order(Scene* scene);

    std::vector<ActiveTouch> touches_;
    std::vector<ListenerEntry> listeners_;
    // Scratch lists kept between events so that routing allocates nothing once warmed up.
    std::vector<std::pair<std::size_t, TouchListener*>> ordered_;
    std::vector<Node*> visitOrder_;
    // The listeners get copies: a listener may change the touches in progress (a scene switch).
    std::vector<Touch> eventTouches_;
    TouchList unclaimed_;
    bool dispatching_ = false;
    float minimumTouchSize_ = 0;
};

} // namespace engine
