// Close-up 11's board: eleven holes joined by fixed paths, and seven moons to bring home.
// The bar's AllIcons maps the hole points into slotPoints; the catalogue puts the moons at their
// start points, which lie a few units off the hole points, so that a moon stands exactly on a
// hole only after it has moved there.
#pragma once

#include <engine/geometry.h>

#include <array>

namespace game {

struct MoonHole {
    engine::Vec2 point;       // design point, mapped with GetPositionMin
    std::array<int, 4> paths; // neighbouring holes, in the order tried at counter 0
    int pathCount;
};

// Hole h is element h - 1 and carries the tag h.
inline constexpr std::array<MoonHole, 11> kMoonHoles = {{
    {{310, 233}, {2, 3, 4}, 3},
    {{208, 380}, {1}, 1},
    {{309, 379}, {1, 5}, 2},
    {{411, 383}, {1, 5}, 2},
    {{512, 537}, {3, 4, 6}, 3},
    {{512, 385}, {5, 7}, 2},
    {{513, 219}, {6, 8, 10, 11}, 4},
    {{621, 386}, {7, 9}, 2},
    {{670, 514}, {8, 10}, 2},
    {{724, 385}, {7, 9}, 2},
    {{822, 385}, {7}, 1},
}};

struct Moon {
    const char* image;
    int startHole;
    engine::Vec2 start; // design point, mapped with GetPositionMin
    int goalHole;
};

// In moonList order.
inline constexpr std::array<Moon, 7> kMoons = {{
    {"Moon_1_3-ipad.png", 2, {208, 385}, 4},
    {"Moon_1_6-ipad.png", 3, {309, 384}, 10},
    {"Moon_1_7-ipad.png", 4, {411, 388}, 11},
    {"Moon_1_4-ipad.png", 6, {513, 384}, 6},
    {"Moon_1_5-ipad.png", 8, {621, 391}, 8},
    {"Moon_1_2-ipad.png", 10, {724, 390}, 3},
    {"Moon_1_1-ipad.png", 11, {822, 390}, 2},
}};

// Hole 3 tries hole 1 before hole 5 whatever its counter says.
inline constexpr int kStubbornHole = 3;

} // namespace game
