/*
 * Keeps a tree of nodes in drawing order, carries entering, leaving and clean-up down through it,
 * and composes each node's geometry into world coordinates. A parent owns its children through
 * shared pointers and a child points back with a raw one, so a change of parent has to update both
 * sides. Timers, actions and input listeners live in the engine's services under the node's
 * address, so they must be dropped before the node dies.
 */
#include "engine/node.h"

#include "action_manager.h"
#include "key_dispatcher.h"
#include "touch_dispatcher.h"

#include "engine/engine.h"
#include "engine/touch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
std::uint64_t g_nextArrival = 1;
}

std::shared_ptr<Node> Node::create() { return std::make_shared<Node>(); }

Node::Node() = default;

Node::~Node() {
    if (pause_ == Pause::Paused) --pausedNodes_;
    // A node that dies without clean-up still must not leave callbacks that point at it.
    Engine& e = Engine::get();
    e.scheduler().unscheduleAll(this);
    e.actions().removeAll(this);
    e.touches().removeListeners(this);
    e.keys().removeListeners(this);
    // A child that someone else still holds outlives this node, so its back pointer must not
    // dangle.
    for (auto& child : children_)
        child->parent_ = nullptr;
}

// Needs zOrder_ set and children_ already sorted. The upper bound puts the newcomer behind its
// equals: a 0 added to 0, 0, 1 lands at index 2.
void Node::insertChildSorted(std::shared_ptr<Node> child) {
    auto pos = std::upper_bound(children_.begin(), children_.end(), child->zOrder_,
                                [](int z, const std::shared_ptr<Node>& n) { return z < n->zOrder_; });
    children_.insert(pos, std::move(child));
}

void Node::addChild(std::shared_ptr<Node> child, int zOrder, int tag) {
    if (!child || child.get() == this) return;
    // Moving between parents passes false, so the node keeps its timers, actions and listeners.
    // The old parent must let go before parent_ is overwritten.
    if (child->parent_) child->removeFromParent(false);
    child->parent_ = this;
    child->zOrder_ = zOrder;
    if (tag != kNoTag) child->tag_ = tag;
    child->arrival_ = g_nextArrival++;
    Node* raw = child.get();
    insertChildSorted(std::move(child));
    // Entered last, so onEnter() already finds the node linked to its parent and in its place
    // among the siblings.
    if (running_) raw->setRunning(true);
}

void Node::setZOrder(int zOrder) {
    zOrder_ = zOrder;
    arrival_ = g_nextArrival++;
    if (!parent_) return;
    // The siblings are in drawing order already: this node moves to the end of its z-order's run.
    auto& siblings = parent_->children_;
    auto self = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
    // The move leaves a null pointer in the list, and the sorted insert reads every sibling it
    // compares with, so the slot is erased first. With A0, B0, C1, giving A the order 0 again
    // yields B, A, C.
    std::shared_ptr<Node> keep = std::move(*self);
    siblings.erase(self);
    parent_->insertChildSorted(std::move(keep));
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // Holds the node while its handlers run. It has left children_ by then but still has parent_,
    // so a handler that removes it again finds nothing to do.
    std::shared_ptr<Node> keep = *it;
    children_.erase(it);
    if (keep->running_) keep->setRunning(false);
    if (cleanup) keep->cleanup();
    keep->parent_ = nullptr;
    Engine::get().releaseAtFrameEnd(std::move(keep));
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty())
        removeChild(children_.back().get(), cleanup);
}

Node* Node::childByTag(int tag) const {
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

AffineTransform Node::toParentTransform() const {
    double radians = -static_cast<double>(rotation_) * std::numbers::pi / 180.0; // clockwise
    float cosR = static_cast<float>(std::cos(radians));
    float sinR = static_cast<float>(std::sin(radians));
    // The sine of the negated zero would be -0; an unrotated node gets exact values instead.
    if (rotation_ == 0) cosR = 1, sinR = 0;
    float ax = anchor_.x * contentSize_.width;
    float ay = anchor_.y * contentSize_.height;
    // translate(position) * rotate * scale * translate(-anchor)
    AffineTransform t;
    t.a = cosR * scaleX_;
    t.b = sinR * scaleX_;
    t.c = -sinR * scaleY_;
    t.d = cosR * scaleY_;
    // Chosen so that the anchor lands on position_. Unrotated, with size 100 by 50, anchor (0.5,
    // 0.5), scale 2 and position (200, 100), the origin goes to (200 - 100, 100 - 50) = (100, 50).
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

AffineTransform Node::toWorldTransform() const {
    AffineTransform t = toParentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->toParentTransform().then(t);
    return t;
}

Rect Node::boundingBox() const { return toParentTransform().applyToRect({{0, 0}, contentSize_}); }

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return toWorldTransform().inverted().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return toWorldTransform().apply(nodePoint); }
Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const { return convertToNodeSpace(touch.location); }

void Node::runAction(std::shared_ptr<Action> action) { Engine::get().actions().add(this, std::move(action)); }
void Node::stopAllActions() { Engine::get().actions().removeAll(this); }
int Node::runningActionCount() const { return Engine::get().actions().count(this); }

void Node::setPause(Pause pause) {
    // The node's old share is taken off before the new one is added, so pausing twice still counts
    // once.
    if (pause_ == Pause::Paused) --pausedNodes_;
    pause_ = pause;
    if (pause_ == Pause::Paused) ++pausedNodes_;
}

bool Node::isPaused() const {
    if (pausedNodes_ == 0) return false;
    // The nearest node with a setting of its own decides, so a setting other than Paused shields a
    // subtree from a paused ancestor.
    for (const Node* n = this; n; n = n->parent_)
        if (n->pause_ != Pause::Inherit) return n->pause_ == Pause::Paused;
    return false;
}

void Node::schedule(const std::string& key, std::function<void(float)> callback, double interval) {
    Engine::get().scheduler().scheduleRepeat(this, key, std::move(callback), interval);
}
void Node::scheduleOnce(const std::string& key, std::function<void(float)> callback, double delay) {
    Engine::get().scheduler().scheduleOnce(this, key, std::move(callback), delay);
}
void Node::watch(const std::string& key, std::function<bool()> due, std::function<void(float)> callback) {
    Engine::get().scheduler().scheduleWatch(this, key, std::move(due), std::move(callback));
}
void Node::unschedule(const std::string& key) { Engine::get().scheduler().unschedule(this, key); }
bool Node::isScheduled(const std::string& key) const { return Engine::get().scheduler().isScheduled(this, key); }

void Node::cleanup() {
    Engine& e = Engine::get();
    e.scheduler().unscheduleAll(this);
    e.actions().removeAll(this);
    e.touches().removeListeners(this);
    e.keys().removeListeners(this);
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->cleanup();
}

// Parents enter before their children and leave after them. The flag is set before any handler
// runs, so a child added in onEnter() is entered by addChild() at once, and the loop below then
// passes over it through the early return.
void Node::setRunning(bool running) {
    if (running_ == running) return;
    running_ = running;
    if (running) onEnter();
    // By index: an enter or exit handler may add children.
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->setRunning(running);
    if (!running) onExit();
}

void Node::draw(Renderer&, const AffineTransform&) {}

Layer::Layer() {
    setAnchorPoint({0, 0});
    setContentSize(Engine::get().windowSize());
}

bool Layer::init() { return true; }

std::shared_ptr<Scene> Scene::create() { return std::make_shared<Scene>(); }

Scene::Scene() {
    setAnchorPoint({0, 0});
    setContentSize(Engine::get().windowSize());
}

} // namespace engine
