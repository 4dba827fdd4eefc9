// One content sprite of a close-up as data: its picture, where it stands and how it starts. The
// puzzles build their sprites from rows like these (Puzzle::Place), in drawing order.
#pragma once

#include <engine/geometry.h>
#include <engine/node.h>
#include <engine/sprite.h>

#include <memory>

namespace game {

using SpritePtr = std::shared_ptr<engine::Sprite>;

// How a design point becomes a window point.
enum class Mapping {
    PerAxis, // GetPosition
    Uniform, // GetPositionMin
    Centred, // GetPositionMin2
};

struct SpriteRow {
    const char* file = nullptr;
    engine::Vec2 at = {};
    Mapping map = Mapping::PerAxis;
    double sx = 1, sy = 1; // times scaleMin
    int tag = engine::kNoTag;
    int opacity = 255;
    bool visible = true;
    float rotation = 0;
};

} // namespace game
