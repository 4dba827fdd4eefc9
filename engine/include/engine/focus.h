// Keyboard play without a pointer: a focus that goes over the running screen's tap targets.
//
// The targets are the touchable image buttons and the nodes marked Node::Focus::Target, shown
// with every ancestor, drawn after the last shown barrier (a close-up over its room, a card's
// shade) and with their centre on the screen. Tab and BackTab go through them in reading order
// (rows from the top, each row from the left); past the last one, or before the first, the focus
// leaves the game (a page's own controls come next) and the following Tab comes back to the first.
// An arrow goes to the nearest target in its direction. Enter presses the focused target as a
// finger would: a touch at the centre of its box, let go at the next frame. A focus whose target
// has gone (a close-up that opened or closed) goes on at the first target of what is shown.
//
// The focus shows as a ring round its target, drawn over the screen, from the first focus key
// until the next touch or click.
#pragma once

#include "engine/geometry.h"
#include "engine/keys.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Node;

class KeyboardFocus {
public:
    struct Target {
        Node* node;
        Rect box; // in the scene's points
    };

    // The targets under `root` (the running scene), in reading order.
    static std::vector<Target> TargetsOf(Node* root);

    // Moves the focus for Tab, BackTab or an arrow, or presses it for Enter: the point, in the
    // scene's points, that a touch should press (nothing for the other keys, or with no target).
    std::optional<Vec2> press(Key key, Node* root);
    // Whether a Tab now (a BackTab when not `forward`) takes the focus out of the game.
    bool tabLeaves(bool forward, Node* root) const;
    // The box the ring goes round, while the ring shows and the focus has a target.
    std::optional<Rect> ringBox(Node* root);
    // A touch or click: the ring hides until the next focus key.
    void hideRing() { shown_ = false; }
    bool ringShown() const { return shown_; }
    // The focused node, while it lives (whether or not it is a target now).
    Node* focused() const { return node_.lock().get(); }

private:
    // Where the focus is among `targets`, or -1.
    int indexIn(const std::vector<Target>& targets) const;
    void focusOn(const Target* target);

    std::weak_ptr<Node> node_;
    bool shown_ = false;
    bool left_ = false; // Tab took the focus out of the game
};

} // namespace engine
