/*
 * Turns finger and mouse reports into queued touch events that wait until take() collects them.
 * Fingers that are down are remembered with their engine number and last point, so later reports
 * find their number by the browser's identifier. The mouse needs only a flag and a point. Both
 * kinds share one queue, which keeps their events in the order they arrived.
 */
#include "touch_input.h"

#include <algorithm>

namespace engine {

TouchInput::Active* TouchInput::find(long identifier) {
    for (Active& f : fingers_)
        if (f.identifier == identifier) return &f;
    return nullptr;
}

void TouchInput::touchesBegan(const std::vector<Finger>& changed) {
    TouchEvent e;
    e.phase = TouchPhase::Began;
    for (const Finger& c : changed) {
        Active* f = find(c.identifier); // a finger whose end we never saw starts over with its number
        if (!f) {
            // Tries numbers from 1 up until no held finger has it: with 1 and 3 down, the next
            // finger gets 2.
            int id = 1;
            while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Active& a) { return a.id == id; }))
                ++id;
            // Growing the vector may move its elements, so `f` is taken from the new one and
            // looked up afresh for each finger.
            f = &fingers_.emplace_back(Active{c.identifier, id, {}});
        }
        f->last = c.viewPoint;
        e.points.push_back({f->id, c.viewPoint});
    }
    if (!e.points.empty()) queue_.push_back(std::move(e));
}

void TouchInput::update(TouchPhase phase, const std::vector<Finger>& changed) {
    TouchEvent e;
    e.phase = phase;
    for (const Finger& c : changed) {
        Active* f = find(c.identifier);
        if (!f) continue; // it went down before the page was listening
        f->last = c.viewPoint;
        e.points.push_back({f->id, c.viewPoint});
        if (phase != TouchPhase::Moved) {
            long gone = c.identifier;
            // Erasing shifts the remaining fingers and leaves `f` unusable, so the point is queued
            // before this. The others keep their numbers, which are stored and not taken from
            // their position.
            std::erase_if(fingers_, [gone](const Active& a) { return a.identifier == gone; });
        }
    }
    if (!e.points.empty()) queue_.push_back(std::move(e));
}

void TouchInput::touchesMoved(const std::vector<Finger>& changed) { update(TouchPhase::Moved, changed); }
void TouchInput::touchesEnded(const std::vector<Finger>& changed) { update(TouchPhase::Ended, changed); }
void TouchInput::touchesCancelled(const std::vector<Finger>& changed) { update(TouchPhase::Cancelled, changed); }

void TouchInput::mouseDown(Vec2 viewPoint) {
    // A press while we think the button is held (its release happened outside the page) starts over.
    mouseDown_ = true;
    lastMouse_ = viewPoint;
    queue_.push_back({TouchPhase::Began, {{0, viewPoint}}});
}

void TouchInput::mouseMoved(Vec2 viewPoint) {
    // Hovering without the button gives no event, nor does a report of the same point again.
    if (!mouseDown_ || viewPoint == lastMouse_) return;
    lastMouse_ = viewPoint;
    queue_.push_back({TouchPhase::Moved, {{0, viewPoint}}});
}

void TouchInput::mouseUp(Vec2 viewPoint) {
    if (!mouseDown_) return;
    mouseDown_ = false;
    lastMouse_ = viewPoint;
    queue_.push_back({TouchPhase::Ended, {{0, viewPoint}}});
}

// Uses the last known points, as no new ones come with a cancel. The mouse gets an event of its
// own, ahead of the one that holds all the fingers. With nothing held, nothing is queued.
void TouchInput::cancelAll() {
    if (mouseDown_) queue_.push_back({TouchPhase::Cancelled, {{0, lastMouse_}}});
    mouseDown_ = false;
    TouchEvent e;
    e.phase = TouchPhase::Cancelled;
    for (const Active& f : fingers_)
        e.points.push_back({f.id, f.last});
    fingers_.clear();
    if (!e.points.empty()) queue_.push_back(std::move(e));
}

void TouchInput::take(std::vector<TouchEvent>& out) {
    for (TouchEvent& e : queue_)
        out.push_back(std::move(e));
    queue_.clear();
}

} // namespace engine
