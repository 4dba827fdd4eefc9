// Timed actions that change a node over time.
//
// An action takes its start values when it starts: when it is run, or, inside a sequence, when
// its step begins. An action that ends leaves its exact end value (a move ends exactly on its
// target). Time left over when a step of a sequence ends carries into the next step, so a
// sequence lasts the sum of its steps at any frame rate.
//
// Every function below makes a fresh action; an action runs on one node at a time.
#pragma once

#include "engine/geometry.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;
class Animation;

class Action {
public:
    virtual ~Action() = default;

    // Binds the action to its node and takes the start values.
    virtual void start(Node* target);
    // Advances by dt seconds; returns the part of dt left over once the action has ended.
    virtual double advance(double dt) = 0;
    virtual bool isDone() const = 0;
    // Seconds from start to end; 0 for instant actions, infinite for repeat-forever.
    virtual double duration() const = 0;
    // Called when the action is stopped before its end; a running sequence then stops at once.
    void stop() { stopped_ = true; }

protected:
    Node* target_ = nullptr;
    bool stopped_ = false;
};

using ActionPtr = std::shared_ptr<Action>;

ActionPtr moveTo(double seconds, Vec2 target);
// Hops to `target` in `jumps` arcs of the given height above the straight path.
ActionPtr jumpTo(double seconds, Vec2 target, float height, int jumps);
ActionPtr scaleTo(double seconds, float scale);
ActionPtr scaleTo(double seconds, float scaleX, float scaleY);
ActionPtr rotateBy(double seconds, float degreesClockwise);
ActionPtr fadeIn(double seconds);  // to opacity 255 from the current opacity
ActionPtr fadeOut(double seconds); // to opacity 0 from the current opacity
ActionPtr fadeTo(double seconds, int opacity);
ActionPtr delay(double seconds);
ActionPtr sequence(std::vector<ActionPtr> steps);
// Runs every action at once; ends with the longest.
ActionPtr spawn(std::vector<ActionPtr> actions);
ActionPtr repeatForever(ActionPtr action);
ActionPtr callback(std::function<void()> fn);
// Removes the node from its parent, with clean-up.
ActionPtr removeSelf();
// Shows the animation's pictures one after another on a sprite, ending on the last one.
ActionPtr animate(std::shared_ptr<Animation> animation);

} // namespace engine
