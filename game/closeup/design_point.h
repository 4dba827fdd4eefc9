// The shared puzzle data's design points as the engine's points.
#pragma once

#include <engine/geometry.h>

#include <puzzle_data.h>

namespace game {

constexpr engine::Vec2 Design(puzzle_data::Point p) { return {p.x, p.y}; }

} // namespace game
