// What the moon planner knows ahead: for every way the seven moons can stand in the eleven holes,
// how many taps they need at the least if each tap could pick the free hole its moon goes to (the
// turn counters left out), and the board's shortest plan from the opening. Both are made by
// moon_table_maker and kept as data in moon_table_data.cpp, so that no player waits for them.
#pragma once

#include "closeup/moon_rule.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace game {

using MoonPlacement = std::array<int, kMoonCount>; // the hole of each moon, by list index

// 11 * 10 * 9 * 8 * 7 * 6 * 5: the ways to put the seven moons, told apart, into eleven holes.
inline constexpr std::size_t kMoonPlacements = 1663200;

// A placement's number, 0 to kMoonPlacements - 1.
std::size_t MoonPlacementIndex(const MoonPlacement& holes);
MoonPlacement MoonPlacementAt(std::size_t index);

// The sum over the moons of the path lengths to their goal holes.
int MoonPathsHome(const MoonPlacement& holes);

// Taps that bring every moon to its goal hole when each tap may send its moon into any free
// neighbouring hole: a breadth-first walk back from the goal, about a second. Element i is for
// MoonPlacementAt(i).
std::vector<std::uint8_t> ComputeMoonPlacementTaps();

// The same numbers, read from the kept table.
int MoonPlacementTaps(const MoonPlacement& holes);

// The kept table: the taps of each placement less its paths home, halved (a tap changes the sum of
// the paths home by one, so the difference is even and under 32), two placements a byte, low half
// first, written out in base64.
std::string EncodeMoonPlacementTaps(const std::vector<std::uint8_t>& taps);
extern const char kMoonPlacementTable[];
extern const std::size_t kMoonPlacementTableSize;

// How hard the planner leans on the table: a board's priority is taps so far times `done` plus
// the table's estimate of the taps left times `left`. Equal weights give the shortest plan, more
// weight on what is left finds a plan after far fewer boards. A search that has expanded
// `mostBoards` boards (0: no bound) gives up with an empty plan.
struct MoonPlanWeights {
    int done = 2;
    int left = 3;
    std::size_t mostBoards = 0;
};

// A best-first search over the real rule, counters included, under the given weights, with
// `placementTaps` as the table of taps left (the maker hands in the one it has just made). Among
// plans of the same length it takes the one that moves a moon away from its goal hole the fewest
// times.
using MoonPlacementTapsFn = int (*)(const MoonPlacement&);
std::vector<std::size_t> SearchMoonPlan(const MoonBoardState& board, MoonPlanWeights weights,
                                        MoonPlacementTapsFn placementTaps = MoonPlacementTaps);

// The shortest plan from the opening board, as the maker found it.
extern const std::uint8_t kMoonOpeningPlan[];
extern const std::size_t kMoonOpeningPlanSize;

} // namespace game
