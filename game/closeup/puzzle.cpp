/*
 * Gives puzzles their common tools: a sprite row becomes a scaled child of the frame, a touch is
 * tested against a node's box, and a tapped token locks touch while it moves. Positions, scales,
 * touch point and timers come from the frame.
 */
#include "closeup/puzzle.h"

#include "app/sounds.h"
#include "closeup/ring_alert.h"

#include <engine/log.h>

namespace game {
namespace {

// A factor with a fraction is applied in double precision and rounded back to a float.
float Times(float scale, double factor) { return static_cast<float>(static_cast<double>(scale) * factor); }

} // namespace

bool Puzzle::Hit(const engine::Node& node) const { return node.boundingBox().contains(frame_.touchPoint); }

engine::Vec2 Puzzle::At(const SpriteRow& row) const {
    return row.map == Mapping::PerAxis   ? frame_.GetPosition(row.at)
           : row.map == Mapping::Uniform ? frame_.GetPositionMin(row.at)
                                         : frame_.GetPositionMin2(row.at);
}

// The unlocking step captures the frame and not the puzzle, and runs on the frame's schedule.
int Puzzle::TouchToken(const engine::Sprite& token, double seconds) const {
    RingAlert& f = frame_;
    PlayEffect(kSoundSelectTool);
    f.TouchEnable(false);
    f.ScheduleStep(
        "TouchTrue", [&f] { f.TouchTrue(); }, seconds);
    const int tag = token.tag();
    engine::log("TAG = %d", tag);
    return tag;
}

SpritePtr Puzzle::Place(const SpriteRow& row) const {
    RingAlert& f = frame_;
    SpritePtr sprite = engine::Sprite::create(row.file);
    sprite->setPosition(At(row));
    // A stretched row follows each axis separately: scaleX 1.5 and scaleY 1.2 with factors of 0.5
    // give 0.75 by 0.6.
    if (row.stretched)
        sprite->setScale(Times(f.scaleX, row.sx), Times(f.scaleY, row.sy));
    else
        sprite->setScale(Times(f.scaleMin, row.sx), Times(f.scaleMin, row.sy));
    sprite->setTag(row.tag);
    f.addChild(sprite);
    sprite->setRotation(row.rotation);
    sprite->setOpacity(row.opacity);
    sprite->setVisible(row.visible);
    return sprite;
}

} // namespace game
