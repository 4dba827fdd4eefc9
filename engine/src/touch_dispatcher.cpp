/*
 * Gives each touch that begins on a button to that button, and passes the other touches to the
 * listeners, topmost node first. A claim is made only at Began and lasts until the touch ends, is
 * reset or begins anew. dispatch() first updates the touches and the buttons' pressed states, then
 * calls the listeners, and activates buttons last. Callbacks may remove listeners or switch scenes
 * meanwhile, so removed entries are only marked until the event is done, and the listeners work on
 * copies of the touches.
 */
#include "touch_dispatcher.h"

#include "key_dispatcher.h"

#include "engine/button.h"
#include "engine/node.h"

#include <algorithm>

namespace engine {
namespace {

bool eligible(const ImageButton& button) { return button.isVisible() && button.isEnabled(); }

// The topmost visible, enabled button under `point` (a scene point), searching the tree in the
// reverse of drawing order and skipping hidden subtrees.
std::shared_ptr<ImageButton> searchButton(Node* node, Vec2 point) {
    if (!node->isVisible()) return nullptr;
    const auto& children = node->children();
    // Buttons are looked for only among a menu's direct children. An ImageButton elsewhere in the
    // tree is walked through but never returned.
    if (auto* menu = kindCast<ButtonMenu>(node)) {
        if (!menu->isEnabled()) return nullptr;
        // Bounding boxes are in the parent's space, so one conversion into the menu's space serves
        // all its buttons.
        Vec2 local = menu->convertToNodeSpace(point);
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto* button = kindCast<ImageButton>(it->get());
            if (button && eligible(*button) && button->boundingBox().contains(local))
                return std::static_pointer_cast<ImageButton>(*it);
        }
        // A miss ends only this menu: the caller goes on to the nodes drawn below it.
        return nullptr;
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (auto found = searchButton(it->get(), point)) return found;
    }
    return nullptr;
}

// A button's box grown about its centre to at least `minimum` points each way, moved inside its
// menu (the window) where the window's edge would cut it: a small button near the edge keeps a
// whole finger's area that a finger can reach.
Rect touchArea(const ImageButton& button, float minimum) {
    Rect box = button.boundingBox();
    float w = std::max(box.size.width, minimum), h = std::max(box.size.height, minimum);
    float x = box.minX() + box.size.width / 2 - w / 2, y = box.minY() + box.size.height / 2 - h / 2;
    const Size screen = button.parent() ? button.parent()->contentSize() : Size{};
    // With a minimum of 44, a box from 0 to 20 grows to -12 to 32 and is moved to 0 to 44. The
    // limits stretch to take in a box that is partly outside, so the area still covers the whole
    // box. The test for w keeps the lower limit at or below the upper one, which std::clamp
    // requires.
    if (screen.width >= w && w > box.size.width)
        x = std::clamp(x, std::min(0.0f, box.minX()), std::max(box.maxX(), screen.width) - w);
    if (screen.height >= h && h > box.size.height)
        y = std::clamp(y, std::min(0.0f, box.minY()), std::max(box.maxY(), screen.height) - h);
    return {{x, y}, {w, h}};
}

float distanceSquared(Vec2 a, Vec2 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// The button whose touch area (see touchArea) holds `point` and whose centre is nearest to it.
void searchNearButton(Node* node, Vec2 point, float minimum, std::shared_ptr<ImageButton>& best, float& bestDistance) {
    if (!node->isVisible()) return;
    const auto& children = node->children();
    if (auto* menu = kindCast<ButtonMenu>(node)) {
        if (!menu->isEnabled()) return;
        Vec2 local = menu->convertToNodeSpace(point);
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto* button = kindCast<ImageButton>(it->get());
            if (!button || !eligible(*button)) continue;
            Rect area = touchArea(*button, minimum);
            if (!area.contains(local)) continue;
            Rect box = button->boundingBox();
            float d = distanceSquared(local, {box.minX() + box.size.width / 2, box.minY() + box.size.height / 2});
            // Unlike searchButton, this goes through the whole tree, as a nearer button may come
            // later. An empty best means that bestDistance holds nothing yet, and the strict <
            // leaves a tie with the button found first, the upper one.
            if (!best || d < bestDistance) {
                best = std::static_pointer_cast<ImageButton>(*it);
                bestDistance = d;
            }
        }
        return;
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        searchNearButton(it->get(), point, minimum, best, bestDistance);
}

// Whether a claimed touch still counts for its button, which may have been removed, disabled or
// hidden since the touch began. It measures with the same touchArea() as the search, so a touch
// taken beside a small picture is inside from the start.
bool stillInside(const ImageButton& button, Vec2 point, float minimum) {
    const Node* menu = button.parent();
    if (!menu || !button.isRunning() || !button.isEnabled()) return false;
    // A hidden ancestor hides the button too, just as searchButton skips hidden subtrees.
    for (const Node* n = &button; n; n = n->parent())
        if (!n->isVisible()) return false;
    return touchArea(button, minimum).contains(menu->convertToNodeSpace(point));
}

} // namespace

std::shared_ptr<TouchListener> TouchListener::create() { return std::make_shared<TouchListener>(); }

// The node is kept as a plain pointer and not owned: call removeListeners() before it is
// destroyed, since deliver() reads through that pointer. A null listener or node is ignored.
void TouchDispatcher::addListener(std::shared_ptr<TouchListener> listener, Node* node) {
    if (!listener || !node) return;
    listener->node_ = node;
    listeners_.push_back({std::move(listener), false});
}

void TouchDispatcher::removeListeners(Node* node) {
    for (auto& e : listeners_) {
        if (!e.dead && e.listener->node_ == node) {
            e.dead = true;
            // Clearing the node makes deliver() skip this listener if it is still to come in the
            // current round.
            e.listener->node_ = nullptr;
        }
    }
    // During an event the entries must stay, because ordered_ holds plain pointers to listeners
    // that these entries keep alive. dispatch() erases them at its end.
    if (!dispatching_) std::erase_if(listeners_, [](const ListenerEntry& e) { return e.dead; });
}

std::size_t TouchDispatcher::listenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(listeners_.begin(), listeners_.end(), [](const ListenerEntry& e) { return !e.dead; }));
}

// The buttons' pressed states are left as they are. If a forgotten finger moves or lifts later,
// dispatch() enters it again unclaimed, so listeners hear of it and no button does.
void TouchDispatcher::reset() { touches_.clear(); }

TouchDispatcher::ActiveTouch* TouchDispatcher::findTouch(int id) {
    for (auto& t : touches_)
        if (t.touch.id == id) return &t;
    return nullptr;
}

// Built anew for each delivery, since both the tree and the listeners may have changed since the
// last one.
void TouchDispatcher::order(Scene* scene) {
    ordered_.clear();
    visitOrder_.clear();
    collectInDrawingOrder(static_cast<Node*>(scene), visitOrder_);
    // Topmost first; listeners of one node keep the order they were added in.
    for (std::size_t i = visitOrder_.size(); i-- > 0;) {
        for (const auto& e : listeners_)
            if (!e.dead && e.listener->node_ == visitOrder_[i]) ordered_.emplace_back(i, e.listener.get());
    }
}

void TouchDispatcher::deliver(TouchPhase phase, const TouchList& touches, Scene* scene) {
    if (touches.empty() || !scene) return;
    order(scene);
    for (const auto& [index, listener] : ordered_) {
        (void)index;
        // Asked again just before each call, as an earlier callback in this loop may have removed
        // or disabled this listener or stopped its node.
        if (!listener->node_ || !listener->enabled_ || !listener->node_->isRunning()) continue;
        const TouchListener::Callback* cb = nullptr;
        switch (phase) {
        case TouchPhase::Began: cb = &listener->onBegan; break;
        case TouchPhase::Moved: cb = &listener->onMoved; break;
        case TouchPhase::Ended: cb = &listener->onEnded; break;
        case TouchPhase::Cancelled: cb = &listener->onCancelled; break;
        }
        // Nothing a callback returns ends the loop: the listeners below get the same list.
        if (*cb) (*cb)(touches);
    }
}

std::shared_ptr<ImageButton> TouchDispatcher::findButton(Scene* scene, Vec2 location) const {
    // A button whose own picture is hit wins first, so the enlarged area of a neighbour cannot
    // take its touch.
    if (auto button = searchButton(static_cast<Node*>(scene), location)) return button;
    if (minimumTouchSize_ <= 0) return nullptr;
    // A touch beside every button's picture goes to the nearest button that is too small for a
    // finger and whose touch area holds it.
    std::shared_ptr<ImageButton> near;
    float distance = 0;
    searchNearButton(static_cast<Node*>(scene), location, minimumTouchSize_, near, distance);
    return near;
}

void TouchDispatcher::dispatch(const TouchEvent& event, Scene* scene, float viewHeight) {
    if (!scene) return;
    dispatching_ = true;
    unclaimed_.clear();
    // Touches that end are delivered first and forgotten afterwards, so keep them here meanwhile.
    std::vector<ActiveTouch> finished;

    for (const TouchEvent::Point& p : event.points) {
        // With a view height of 480, a touch 100 below the top lands at y 380.
        Vec2 location{p.locationInView.x, viewHeight - p.locationInView.y};
        // Looked up afresh for each point: emplace_back below may move the entries, so the pointer
        // is good for this round only.
        ActiveTouch* active = findTouch(p.id);
        if (event.phase == TouchPhase::Began) {
            // The id is still there if its earlier touch never ended. The entry is wiped so that
            // an old claim does not pass to the new touch.
            if (active)
                *active = ActiveTouch{};
            else
                active = &touches_.emplace_back();
            active->touch = {p.id, location, location, location, p.locationInView};
            if (auto button = findButton(scene, location)) {
                active->claimed = true;
                active->button = button;
                button->setPressedState(true);
            }
        } else {
            if (!active) {
                // A touch we never saw begin (it began on another scene): listeners still hear of it.
                active = &touches_.emplace_back();
                active->touch = {p.id, location, location, location, p.locationInView};
            }
            active->touch.previousLocation = active->touch.location;
            active->touch.location = location;
            active->touch.locationInView = p.locationInView;
        }
        // A claimed touch stays away from the listeners even when its button is gone, which the
        // weak pointer shows below.
        if (!active->claimed) continue;
        auto button = active->button.lock();
        if (!button) continue;
        bool inside = stillInside(*button, location, minimumTouchSize_);
        if (event.phase == TouchPhase::Moved) {
            button->setPressedState(inside);
            // Drags are reported outside the button as well. The step is counted from the last
            // event: from (10, 10) to (15, 12) gives (5, 2).
            button->dragged(active->touch.location - active->touch.previousLocation);
        }
        if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled) button->setPressedState(false);
    }

    if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled) {
        for (const TouchEvent::Point& p : event.points) {
            auto it = std::find_if(touches_.begin(), touches_.end(),
                                   [&](const ActiveTouch& t) { return t.touch.id == p.id; });
            // An id named twice in one event was already moved out by its first point.
            if (it == touches_.end()) continue;
            finished.push_back(std::move(*it));
            // Taken out before any callback runs, so touching() is already false in the callbacks
            // once the last finger lifts, and a reset() there cannot disturb this event.
            touches_.erase(it);
        }
        eventTouches_.clear();
        for (auto& f : finished)
            if (!f.claimed) eventTouches_.push_back(f.touch);
        // Pointers are taken only once eventTouches_ is full, because push_back may move its
        // elements.
        for (const Touch& t : eventTouches_)
            unclaimed_.push_back(&t);
        deliver(event.phase, unclaimed_, scene);
        unclaimed_.clear();
        // Fire buttons last: a handler may replace the scene.
        if (event.phase == TouchPhase::Ended) {
            for (auto& f : finished) {
                if (!f.claimed) continue;
                auto button = f.button.lock();
                // Tested again here, since a listener or another button's handler may have hidden,
                // disabled or removed the button meanwhile. The locked pointer keeps the button
                // alive while its handler runs. A cancelled touch never gets this far.
                if (button && stillInside(*button, f.touch.location, minimumTouchSize_)) button->activate();
            }
        }
    } else {
        eventTouches_.clear();
        for (const TouchEvent::Point& p : event.points) {
            ActiveTouch* t = findTouch(p.id);
            // Claimed touches are left out, and a touch that a callback has already forgotten is
            // not found.
            if (t && !t->claimed) eventTouches_.push_back(t->touch);
        }
        for (const Touch& t : eventTouches_)
            unclaimed_.push_back(&t);
        deliver(event.phase, unclaimed_, scene);
        unclaimed_.clear();
    }

    dispatching_ = false;
    std::erase_if(listeners_, [](const ListenerEntry& e) { return e.dead; });
}

} // namespace engine
