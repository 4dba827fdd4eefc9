/*
 * Moves a keyboard focus over a node tree and reports where to press and where to draw the focus
 * ring. press, tabLeaves and ringBox rebuild the target list through TargetsOf on each call and
 * look the focused node up in it again, so no list index is kept between calls. What is kept is a
 * weak reference to the node, shown_ for whether the ring is drawn, and left_ for a Tab that went
 * past either end.
 */
#include "engine/focus.h"

#include "engine/button.h"
#include "engine/node.h"
#include "key_dispatcher.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// transparentCounts excuses zero opacity on the node itself only; a transparent ancestor still
// hides it.
bool shownWithAncestors(const Node& node, bool transparentCounts) {
    for (const Node* n = &node; n; n = n->parent()) {
        if (!n->isVisible() || n->scaleX() == 0 || n->scaleY() == 0) return false;
        if (n->opacity() == 0 && !(transparentCounts && n == &node)) return false;
    }
    return true;
}

// The node's content rectangle in the root's space, bounded by an axis-aligned rectangle.
Rect boxInRoot(const Node& node) {
    const AffineTransform t = node.toWorldTransform();
    const Size s = node.contentSize();
    const Vec2 corners[] = {t.apply({0, 0}), t.apply({s.width, 0}), t.apply({0, s.height}),
                            t.apply({s.width, s.height})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    // All four corners are needed because a rotation can put a different one outermost on each
    // side.
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

Vec2 centreOf(const Rect& r) { return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}; }

} // namespace

std::vector<KeyboardFocus::Target> KeyboardFocus::TargetsOf(Node* root) {
    std::vector<Target> out;
    if (!root) return out;
    std::vector<Node*> nodes;
    collectInDrawingOrder(root, nodes);
    const Size screen = root->contentSize();
    for (Node* node : nodes) {
        switch (node->focus()) {
        case Node::Focus::Barrier:
            // Nodes come in drawing order, so a shown barrier drops what was collected beneath it,
            // while nodes drawn after it can still be added.
            if (shownWithAncestors(*node, false)) out.clear();
            continue;
        case Node::Focus::Skip: continue;
        case Node::Focus::Default: {
            const auto* button = kindCast<const ImageButton>(node);
            if (!button || !button->isTouchable() || !shownWithAncestors(*node, false)) continue;
            break;
        }
        case Node::Focus::Target:
            if (!node->isRunning() || !shownWithAncestors(*node, true)) continue;
            break;
        }
        const Rect box = boxInRoot(*node);
        const Vec2 c = centreOf(box);
        if (box.size.width <= 0 || box.size.height <= 0) continue;
        // Only the centre has to be on the screen, so a box partly over the edge stays a target.
        if (screen.width > 0 && (c.x < 0 || c.y < 0 || c.x > screen.width || c.y > screen.height)) continue;
        out.push_back({node, box});
    }
    // Reading order: rows an eighth of the screen high from the top, each from the left.
    const float row = std::max(1.0f, (screen.height > 0 ? screen.height : 768) / 8);
    const float top = screen.height;
    // With a screen 768 high a row is 96: a centre at y 700 gives 68 / 96 and row 0, one at y 600
    // gives 168 / 96 and row 1.
    auto rowOf = [&](const Target& t) { return std::floor((top - centreOf(t.box).y) / row); };
    // Whole row numbers are compared because a test for "nearly the same height" would not be
    // transitive, which the sort requires. Targets with equal centres keep their drawing order.
    std::stable_sort(out.begin(), out.end(), [&](const Target& a, const Target& b) {
        const float ra = rowOf(a), rb = rowOf(b);
        if (ra != rb) return ra < rb;
        return centreOf(a.box).x < centreOf(b.box).x;
    });
    return out;
}

int KeyboardFocus::indexIn(const std::vector<Target>& targets) const {
    // Locking first means that a destroyed node gives -1, even if a new node has taken its
    // address.
    const std::shared_ptr<Node> focused = node_.lock();
    if (!focused) return -1;
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (targets[i].node == focused.get()) return static_cast<int>(i);
    return -1;
}

void KeyboardFocus::focusOn(const Target* target) {
    node_ = target ? target->node->weak_from_this() : std::weak_ptr<Node>{};
}

bool KeyboardFocus::tabLeaves(bool forward, Node* root) const {
    // Once the focus has left, the next Tab brings it back in.
    if (left_) return false;
    const std::vector<Target> targets = TargetsOf(root);
    if (targets.empty()) return true;
    const int at = shown_ ? indexIn(targets) : -1;
    if (at < 0) return false;
    return forward ? at == static_cast<int>(targets.size()) - 1 : at == 0;
}

std::optional<Vec2> KeyboardFocus::press(Key key, Node* root) {
    const std::vector<Target> targets = TargetsOf(root);
    const bool wasShown = shown_;
    // Set before the early returns, so that a key which finds no target still turns the ring on.
    shown_ = true;
    if (targets.empty()) {
        focusOn(nullptr);
        return std::nullopt;
    }
    const int at = indexIn(targets);
    const int last = static_cast<int>(targets.size()) - 1;
    if (key == Key::Tab || key == Key::BackTab) {
        const bool forward = key == Key::Tab;
        if (left_ || at < 0) {
            left_ = false;
            focusOn(&targets[static_cast<std::size_t>(forward ? 0 : last)]);
        } else if ((forward && at == last) || (!forward && at == 0)) {
            left_ = true;
            shown_ = false;
            focusOn(nullptr);
        } else {
            focusOn(&targets[static_cast<std::size_t>(at + (forward ? 1 : -1))]);
        }
        return std::nullopt;
    }
    // Leaving cleared the focus, so a key other than Tab starts again at the first target below.
    left_ = false;
    if (at < 0) {
        // A focus whose target went shows on the first target, and presses nothing yet.
        focusOn(&targets.front());
        return std::nullopt;
    }
    // The first key after a touch only shows where the focus is.
    if (!wasShown) return std::nullopt;
    const Target& from = targets[static_cast<std::size_t>(at)];
    if (key == Key::Enter) return centreOf(from.box);
    // The nearest target whose centre lies ahead in the arrow's direction, a step across counting
    // twice a step along.
    const Vec2 direction = key == Key::Left    ? Vec2{-1, 0}
                           : key == Key::Right ? Vec2{1, 0}
                           : key == Key::Up    ? Vec2{0, 1}
                                               : Vec2{0, -1};
    const Vec2 c = centreOf(from.box);
    const Target* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (const Target& t : targets) {
        if (&t == &from) continue;
        const Vec2 d = centreOf(t.box) - c;
        const float along = d.x * direction.x + d.y * direction.y;
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        // Targets behind or level with the focus are dropped. With none ahead the focus stays put;
        // it does not wrap round.
        if (along <= 1) continue;
        // For Right, a target 100 ahead costs 100 and beats one 50 ahead and 40 aside, which costs
        // 50 + 2 * 40 = 130. On a tie the earlier one in reading order wins.
        const float cost = along + 2 * across;
        if (cost < bestCost) bestCost = cost, best = &t;
    }
    if (best) focusOn(best);
    return std::nullopt;
}

// This can change the focus: if the focused node is no longer a target, the first target takes
// over, so the next Enter presses what the ring surrounds.
std::optional<Rect> KeyboardFocus::ringBox(Node* root) {
    if (!shown_) return std::nullopt;
    const std::vector<Target> targets = TargetsOf(root);
    int at = indexIn(targets);
    if (at < 0) {
        if (targets.empty()) return std::nullopt;
        focusOn(&targets.front());
        at = 0;
    }
    return targets[static_cast<std::size_t>(at)].box;
}

} // namespace engine
