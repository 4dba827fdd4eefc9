/*
 * Supplies the helpers puzzles build on: placing sprites from rows, hit tests, token taps, sliding
 * parts away and describing the next move. Design points go through the frame's mappings to become
 * sprite positions, while moves carry window points converted from a node's parent space. No state
 * is kept here; touch, timers and scale belong to the frame.
 */
#include "closeup/puzzle.h"
#include "app/picture_words.h"

#include "app/sounds.h"
#include "closeup/ring_alert.h"

#include <engine/actions.h>
#include <engine/log.h>

#include <algorithm>

namespace game {
namespace {

// A factor with a fraction is applied in double precision and rounded back to a float.
float Times(float scale, double factor) { return static_cast<float>(static_cast<double>(scale) * factor); }

// A position is relative to the parent, so the parent converts it; without one it is used as it
// stands.
engine::Vec2 OnScreen(const engine::Node& node) {
    return node.parent() ? node.parent()->convertToWorldSpace(node.position()) : node.position();
}

} // namespace

const char* Puzzle::PickUpSound(Item) const { return kSoundSelectTool; }

bool Puzzle::Hit(const engine::Node& node) const { return node.boundingBox().contains(frame_.touchPoint); }

engine::Vec2 Puzzle::At(const SpriteRow& row) const {
    return row.map == Mapping::PerAxis   ? frame_.GetPosition(row.at)
           : row.map == Mapping::Uniform ? frame_.GetPositionMin(row.at)
                                         : frame_.GetPositionMin2(row.at);
}

int Puzzle::TouchToken(const engine::Sprite& token, double seconds) const {
    RingAlert& f = frame_;
    PlayEffect(kSoundSelectTool);
    f.TouchOffKeepingTap();
    f.ScheduleStep(
        "TouchTrue", [&f] { f.TouchTrue(); }, seconds);
    const int tag = token.tag();
    engine::log("TAG = %d", tag);
    return tag;
}

void Puzzle::SlideOutOfWindow(std::span<const SpritePtr> sprites, Edge edge, double seconds,
                              const std::function<void()>& arrived) const {
    // A point past the edge, so that no row of pixels is left at the window's border.
    constexpr float kPastTheEdge = 2;
    // An empty span has no front() to measure from, and `arrived` is then never called.
    if (sprites.empty()) return;
    // The sprite farthest from the edge sets one shared shift, which keeps the group's layout.
    // With left sides at 300 and 500 and the window ending at 1024, the shift is 726 and they land
    // at 1026 and 1226.
    float nearest = edge == Edge::Right ? sprites.front()->boundingBox().minX() : sprites.front()->boundingBox().minY();
    for (const SpritePtr& sprite : sprites)
        nearest = std::min(nearest, edge == Edge::Right ? sprite->boundingBox().minX() : sprite->boundingBox().minY());
    const engine::Rect window = frame_.ShownArea();
    const engine::Vec2 by = edge == Edge::Right ? engine::Vec2{window.maxX() - nearest + kPastTheEdge, 0}
                                                : engine::Vec2{0, window.maxY() - nearest + kPastTheEdge};
    for (const SpritePtr& sprite : sprites) {
        std::vector<engine::ActionPtr> steps{engine::moveTo(seconds, sprite->position() + by)};
        if (arrived) steps.push_back(engine::callback(arrived));
        sprite->runAction(engine::sequence(std::move(steps)));
    }
}

SpritePtr Puzzle::Place(const SpriteRow& row) const {
    RingAlert& f = frame_;
    SpritePtr sprite = engine::Sprite::create(row.file);
    sprite->setPosition(At(row));
    // The row's mapping affects position only; size is always the uniform scale times the row's
    // factors.
    sprite->setScale(Times(f.scaleMin, row.sx), Times(f.scaleMin, row.sy));
    sprite->setTag(row.tag);
    f.addChild(sprite);
    AddPictureWords(*sprite);
    sprite->setRotation(row.rotation);
    sprite->setOpacity(row.opacity);
    sprite->setVisible(row.visible);
    return sprite;
}

PuzzleMove Puzzle::TapOn(const engine::Node& node, std::string words) {
    return {.kind = PuzzleMove::Kind::Tap, .from = OnScreen(node), .words = std::move(words)};
}

PuzzleMove Puzzle::TapIcon(Item item, std::string words) const {
    const RingAlert& f = frame_;
    // If neither tab is visible, the move falls through to the icon itself.
    if (f.barHidden) {
        for (const auto* tab : {f.barPullTab.get(), f.barHandle.get()})
            if (tab && tab->isVisible()) return TapOn(*tab, std::move(words));
    }
    return TapOn(f.icon(item), std::move(words));
}

PuzzleMove Puzzle::DragIcon(Item item, const engine::Node& onto) const {
    PuzzleMove move = TapIcon(item);
    // The icon cannot be dragged yet, so the move stays a tap on the tab.
    if (frame_.barHidden) return move;
    move.kind = PuzzleMove::Kind::Drag;
    move.to = OnScreen(onto);
    return move;
}

// The move keeps the address, so `progress` must be a variable that outlives it, not a temporary.
PuzzleMove Puzzle::Needs(const int& progress, int value) { return {.needs = &progress, .needsValue = value}; }

} // namespace game
