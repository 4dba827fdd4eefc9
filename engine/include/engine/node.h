// The node tree: everything the game shows is a node inside the running scene.
//
// Ownership: a parent holds strong references to its children, and the game's own members and
// lists hold strong references too; a node lives as long as anything refers to it. A node removed
// during a frame is kept alive until that frame ends, so a callback may remove its own node.
//
// Transform: a node is placed at `position` in its parent's space, by its anchor point (the centre
// by default; layers and scenes use their bottom-left corner), scaled per axis and rotated
// clockwise in degrees about that anchor.
//
// Drawing order: children by z-order, then by the order they were added.
// Removing a node with clean-up stops the actions, schedules and touch listeners of the node and
// of all its descendants.
#pragma once

#include "engine/geometry.h"
#include "engine/kind.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;
struct Touch;

inline constexpr int kNoTag = -1;

class Node : public std::enable_shared_from_this<Node> {
public:
    static std::shared_ptr<Node> create();

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Tree
    void addChild(std::shared_ptr<Node> child, int zOrder = 0, int tag = kNoTag);
    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node* parent() const { return parent_; }
    // Children in drawing order.
    const std::vector<std::shared_ptr<Node>>& children() const { return children_; }
    // The first child, in drawing order, with this tag; null when there is none.
    Node* childByTag(int tag) const;

    int zOrder() const { return zOrder_; }
    void setZOrder(int zOrder);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Placement
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx, scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float rotation() const { return rotation_; }
    void setRotation(float degreesClockwise) { rotation_ = degreesClockwise; }
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size s) { contentSize_ = s; }
    // Normalised: (0.5, 0.5) is the centre of the content.
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }

    // Appearance
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // 0 (transparent) to 255 (opaque); values outside are clamped.
    int opacity() const { return opacity_; }
    void setOpacity(int o) { opacity_ = static_cast<std::uint8_t>(o < 0 ? 0 : o > 255 ? 255 : o); }

    // Keyboard play (focus.h): whether the node is a tap target that the focus can reach, and
    // whether it bars the focus from what is drawn before it.
    enum class Focus : std::uint8_t {
        Default, // an image button is a target; any other node is none
        Target,  // a tap target, shown or drawn transparent (an invisible tap area)
        Skip,    // never a target (a button that only stands for "anywhere else")
        Barrier, // while shown, nothing drawn before it is reachable; not a target itself
    };
    Focus focus() const { return focus_; }
    void setFocus(Focus focus) { focus_ = focus; }

    // Geometry
    AffineTransform toParentTransform() const;
    AffineTransform toWorldTransform() const;
    // The content rectangle transformed into the parent's space and bounded by an axis-aligned
    // rectangle. Defined whatever the visibility or opacity.
    Rect boundingBox() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch& touch) const;

    // Actions run on this node while it is part of the running scene.
    void runAction(std::shared_ptr<Action> action);
    void stopAllActions();
    int runningActionCount() const;

    // Scheduled callbacks, identified by a key per node. A repeat whose interval is at or below one
    // frame runs once per frame. Scheduling a key that is already active only changes its interval.
    void schedule(const std::string& key, std::function<void(float)> callback, double interval);
    void scheduleOnce(const std::string& key, std::function<void(float)> callback, double delay);
    // A check of every frame that runs only in the frames where `due` says that what it reads has
    // changed (Scheduler::scheduleWatch): a still screen with nothing else scheduled sleeps.
    void watch(const std::string& key, std::function<bool()> due, std::function<void(float)> callback);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;

    // Stops actions, schedules and touch listeners of this node and its descendants.
    void cleanup();

    // True while the node is attached to the running scene; only then do its actions, schedules
    // and listeners advance.
    bool isRunning() const { return running_; }

    // Pausing: the actions and schedules of a paused node stand still, and so do those of its
    // descendants, down to any descendant set to keep running (a panel over a paused screen).
    enum class Pause : std::uint8_t { Inherit, Paused, Running };
    void setPause(Pause pause);
    Pause pause() const { return pause_; }
    // Whether this node's actions and schedules stand still now.
    bool isPaused() const;

    // Draws this node's own content (not its children) with the given node-to-window transform.
    virtual void draw(Renderer& renderer, const AffineTransform& toWindow);

    // Whether this node is of the class `kind` names or derives from it (kind.h).
    virtual bool isKind(KindId kind) const { return kind == kindOf<Node>(); }

protected:
    virtual void onEnter() {}
    virtual void onExit() {}

private:
    friend class Engine;
    void setRunning(bool running);
    void insertChildSorted(std::shared_ptr<Node> child);

    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    std::uint64_t arrival_ = 0;
    int zOrder_ = 0;
    int tag_ = kNoTag;
    Vec2 position_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    Size contentSize_;
    Vec2 anchor_{0.5f, 0.5f};
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Focus focus_ = Focus::Default;
    bool running_ = false;
    Pause pause_ = Pause::Inherit;
    static inline int pausedNodes_ = 0; // how many nodes are set Paused: none, and nothing is
};

// A full-window node whose own origin is the window's bottom-left corner. Screens derive from it
// and build their content in init().
class Layer : public Node {
public:
    Layer();
    // The screen's set-up; a derived class calls Layer::init() first and stops if it fails.
    virtual bool init();
    bool isKind(KindId kind) const override { return kind == kindOf<Layer>() || Node::isKind(kind); }
};

// The root of what is shown. The engine runs exactly one scene at a time.
class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    Scene();
};

} // namespace engine
