// Close-up 11's board: eleven holes joined by fixed paths, and seven moons to bring home. Its
// geometry and goals are the shared puzzle data, which the art generator draws the board from.
// The bar's AllIcons maps the hole points into slotPoints; the catalogue puts the moons at their
// start points, which lie a few units off the hole points, so that a moon stands exactly on a
// hole only after it has moved there.
#pragma once

#include "closeup/design_point.h"

#include <puzzle_data.h>

#include <string>

namespace game {

using puzzle_data::kMoonHoles;
using puzzle_data::kMoons;
using puzzle_data::Moon;
using puzzle_data::MoonHole;

// The picture of a moon.
inline std::string MoonImage(const Moon& moon) { return "Moon_1_" + std::to_string(moon.picture) + "-ipad.png"; }

// Hole 3 tries hole 1 before hole 5 whatever its counter says.
inline constexpr int kStubbornHole = 3;

} // namespace game
